/*
 * Keeps a growing list of shape commands on a scene node, which a renderer reads through
 * getCommands. Commands stay in the order of the calls and remain until clear, so a node redrawn
 * with new shapes needs clear first or the old ones stay too.
 */
#pragma once

#include <vector>

#include "platform/base/Color.h"
#include "platform/scene/Node.h"

namespace engine {

// Primitive drawing recorded as a list of shapes in node space; the screen capture draws them.
class DrawNode : public Node {
public:
    enum class Shape { Dot, Segment, Line, Polygon, Rect, SolidRect, Circle };

    // The draw methods fill this by position, so a field added or moved here changes what their
    // values mean.
    struct Command {
        Shape shape;
        // One point for a dot or circle, two for a segment, line or rectangle (opposite corners),
        // and the given vertices for a polygon.
        std::vector<Vec2> points;
        float radius = 0.0f;  // dot and circle radius, half the segment width
        Color4F fill;
        float borderWidth = 0.0f;
        Color4F border;
    };

    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void clear() { commands_.clear(); }

    // A reference to the live list: a later draw or clear changes it and can invalidate iterators
    // into it.
    const std::vector<Command>& getCommands() const { return commands_; }

    std::string getDescription() const override { return "DrawNode"; }
    std::string describe() const override { return "shapes=" + std::to_string(commands_.size()); }

private:
    DrawNode() = default;
    void add(Command command) { commands_.push_back(std::move(command)); }

    std::vector<Command> commands_;
};

}  // namespace engine
