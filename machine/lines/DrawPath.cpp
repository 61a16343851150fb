/*
 * Keeps a polyline together with the share of its length reached at each point, and cuts it at the
 * current percent when it is drawn. init drops needless points and fills percents, testRun
 * animates percent, and drawPathWithDrawNode asks getCurrentPath for the part to paint. points and
 * percents are matched by index, so they must change together.
 */
#include "machine/lines/DrawPath.h"

#include <algorithm>
#include <cmath>

#include "core/actions/DynamicNumber.h"
#include "platform/actions/ActionEase.h"
#include "platform/base/Create.h"
#include "platform/ui/DrawNode.h"

namespace {

// The signed angle from the first segment to the second: 0 when the path goes straight on, but
// about pi when it doubles back, so a reversal is not taken for a straight line.
float turnBetween(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c) {
    const engine::Vec2 first = b - a;
    const engine::Vec2 second = c - b;
    const float cross = first.x * second.y - first.y * second.x;
    return std::atan2(cross, first.dot(second));
}

engine::Color4F opaque(const engine::Color3B& color) { return engine::Color4F(engine::Color4B(color, 255)); }

}  // namespace

DrawPath* DrawPath::create(const std::vector<engine::Vec2>& points, float width, float outlineWidth,
                           const engine::Color3B& outlineColor) {
    return engine::made(new DrawPath(), [&](DrawPath* path) { return path->init(points, width, outlineWidth, outlineColor); });
}

bool DrawPath::init(const std::vector<engine::Vec2>& pathPoints, float lineWidth, float outline,
                    const engine::Color3B& outlineColour) {
    if (!Node::init()) return false;
    width = lineWidth;
    outlineWidth = outline;
    outlineColor = outlineColour;
    offset = engine::Vec2();
    points = pathPoints;
    // i stays put after an erase, so the next point is tested from the same start: (0,0), (1,0),
    // (2,0), (3,0) shrinks to its two ends.
    for (std::size_t i = 0; i + 2 < points.size();) {
        if (std::fabs(turnBetween(points[i], points[i + 1], points[i + 2])) < kStraightAngle) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += points[i].distance(points[i - 1]);
    percents.assign(1, 0.0f);
    // A path without length keeps the single 0 and avoids a division by zero; getCurrentPath then
    // finds fewer percents than points and returns the path whole.
    if (total > 0.0001f) {
        float length = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            length += points[i].distance(points[i - 1]);
            percents.push_back(100 * std::min(1.0f, length / total));
        }
    }
    return true;
}

void DrawPath::testRun() {
    // An earlier growth still running would write percent as well.
    stopActionByTag(kGrowTag);
    percent = 0;
    auto* grow = engine::EaseSineInOut::create(
        DynamicNumberInner<float>::create(kGrowTime, 0.0f, 100.0f, [this](float value) { percent = value; }));
    grow->setTag(kGrowTag);
    runAction(grow);
}

std::vector<engine::Vec2> DrawPath::getCurrentPath() const {
    if (points.size() < 2 || percent <= kEmptyPercent) return {};
    if (percent >= kFullPercent || percents.size() < points.size()) return points;
    std::vector<engine::Vec2> current;
    for (std::size_t i = 1; i < points.size(); ++i) {
        current.push_back(points[i - 1]);
        if (percents[i] >= percent) {
            // With percents 0, 25, 100 and percent 40 this is 15 / 75 = 0.2 of the second segment.
            // The point before lies below percent, so the divisor is above 0.
            const float fraction = (percent - percents[i - 1]) / (percents[i] - percents[i - 1]);
            current.push_back(points[i - 1] + (points[i] - points[i - 1]) * fraction);
            return current;
        }
    }
    return points;
}

void DrawPath::drawPathWithDrawNode(engine::DrawNode* drawNode) const {
    const std::vector<engine::Vec2> current = getCurrentPath();
    if (current.size() < 2) return;
    const engine::Color4F rim = opaque(outlineColor);
    const engine::Color4F fill = opaque(getColor());
    // Two passes keep a later segment's outline from covering the fill of the one before it at
    // their shared corner.
    for (std::size_t i = 1; i < current.size(); ++i) {
        drawNode->drawSegment(current[i - 1] + offset, current[i] + offset, outlineWidth + width / 2, rim);
    }
    for (std::size_t i = 1; i < current.size(); ++i) {
        drawNode->drawSegment(current[i - 1] + offset, current[i] + offset, width / 2, fill);
    }
}
