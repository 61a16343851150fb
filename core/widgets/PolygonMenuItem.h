#pragma once

#include <string>
#include <vector>

#include "platform/scene/MenuItem.h"

// A menu item that carries a polygon hit area, for items whose picture is not a rectangle (the world
// map's buildings). The item keeps the polygon; its owner tests touches against it.
class PolygonMenuItem : public engine::MenuItem {
public:
    static PolygonMenuItem* create(const Callback& callback = {});

    // "x1,y1,x2,y2,...": decimal integers in pairs; a trailing unpaired number is ignored.
    void setPointList(const std::string& text);
    const std::vector<engine::Vec2>& getPointList() const { return pointList; }
    // The point, in the item's space, lies inside the polygon.
    bool containsPoint(const engine::Vec2& point) const;

    std::string getDescription() const override { return "PolygonMenuItem"; }

protected:
    PolygonMenuItem() = default;
    std::vector<engine::Vec2> pointList;
};
