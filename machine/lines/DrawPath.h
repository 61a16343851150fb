#pragma once

#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

namespace engine {
class DrawNode;
}

// A polyline that grows from its first point to its last. The scene graph never draws it: its owner
// draws it into a shared draw node each frame. It is still a node so that its growth runs as an
// action; its own colour is the line's colour.
class DrawPath : public engine::Node {
public:
    // Three points closer to a straight line than this (radians between the two segments) lose the
    // middle one.
    static constexpr float kStraightAngle = 0.001f;
    static constexpr float kGrowTime = 0.8f;
    // Percents this close to either end count as the end.
    static constexpr float kFullPercent = 99.9f;
    static constexpr float kEmptyPercent = 0.1f;

    static DrawPath* create(const std::vector<engine::Vec2>& points, float width, float outlineWidth,
                            const engine::Color3B& outlineColor);

    using Node::init;
    bool init(const std::vector<engine::Vec2>& points, float width, float outlineWidth,
              const engine::Color3B& outlineColor);

    void resetPercent() { percent = 100; }
    // Grows the path from nothing to the whole over 0.8 s.
    void testRun();
    // The part drawn at the current percent.
    std::vector<engine::Vec2> getCurrentPath() const;
    // Every outline segment first, then every coloured one over them, shifted by `offset`.
    void drawPathWithDrawNode(engine::DrawNode* drawNode) const;

    std::vector<engine::Vec2> points;
    // Cumulative length up to each point, in percent of the whole; the first is 0.
    std::vector<float> percents;
    float percent = 100;
    float width = 0;
    float outlineWidth = 0;
    engine::Color3B outlineColor;
    engine::Vec2 offset;

private:
    static constexpr int kGrowTag = 0x6472;
};
