#pragma once

#include <array>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

class DrawPath;

namespace engine {
class Action;
class DrawNode;
class Node;
}  // namespace engine

// The pay lines of the current venue: one growing path per line, drawn together into one draw node
// that is cleared and refilled every frame while any line shows.
class LineImpl : public engine::Ref {
public:
    static constexpr float kWidth = 6;
    static constexpr float kOutlineWidth = 1;
    // Pay line n is drawn in colour n.
    static const std::array<engine::Color3B, 49> lineColors;

    static LineImpl* create(engine::Node* parent);
    ~LineImpl() override;

    bool init(engine::Node* parent);
    // Shows a line, growing; `action` (may be null) runs on its path as well. Unknown lines do nothing.
    void play(int line, engine::Action* action = nullptr);
    void stop(int line);
    void hideAll();

    int lineCount = 0;
    engine::DrawNode* drawNode = nullptr;  // retained
    std::vector<DrawPath*> paths;          // retained, index = line number
    std::vector<DrawPath*> active;
    bool dirty = false;

private:
    void draw();
    bool valid(int line) const { return line >= 0 && static_cast<std::size_t>(line) < paths.size(); }
};
