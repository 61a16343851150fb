/*
 * Turns a comma-separated text into the corner list that containsPoint() tests a point against.
 */
#include "core/widgets/PolygonMenuItem.h"

#include <cstdlib>

#include "core/utils/GeneralUtils.h"

PolygonMenuItem* PolygonMenuItem::create(const Callback& callback) {
    auto* item = new PolygonMenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void PolygonMenuItem::setPointList(const std::string& text) {
    // The old corners go first, so an empty text leaves no polygon.
    pointList.clear();
    if (text.empty()) return;
    const auto parts = GeneralUtils::split(text, ",");
    // Needing i + 1 in range keeps pairs whole: "10,20,30" gives only (10, 20).
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const auto x = std::strtol(parts[i].c_str(), nullptr, 10);
        const auto y = std::strtol(parts[i + 1].c_str(), nullptr, 10);
        pointList.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
}

bool PolygonMenuItem::containsPoint(const engine::Vec2& point) const {
    return GeneralUtils::newPointIsInPolygon(point, pointList);
}
