/*
 * Turns each drawing call into one command appended to the node's list, without drawing anything
 * itself. The braces fill the command by position: shape, points, radius, fill, border width,
 * border colour.
 */
#include "platform/ui/DrawNode.h"

#include "platform/base/Create.h"

namespace engine {

DrawNode* DrawNode::create() {
    return made(new DrawNode(), [](DrawNode* node) { return node->init(); });
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    add({Shape::Dot, {position}, radius, color, 0.0f, color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add({Shape::Segment, {from, to}, radius, color, 0.0f, color});
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The radius is half the width, so this line is 1 unit wide.
    add({Shape::Line, {from, to}, 0.5f, color, 0.0f, color});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The outline has width 1. The fill colour is set as well, so a reader must go by the shape to
    // tell an outline from a solid rectangle.
    add({Shape::Rect, {origin, destination}, 0.0f, color, 1.0f, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add({Shape::SolidRect, {origin, destination}, 0.0f, color, 0.0f, color});
}

void DrawNode::drawCircle(const Vec2& center, float radius, const Color4F& color) {
    add({Shape::Circle, {center}, radius, color, 1.0f, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    // The vertices are copied, so the caller may change or drop its list afterwards.
    add({Shape::Polygon, vertices, 0.0f, fill, borderWidth, border});
}

}  // namespace engine
