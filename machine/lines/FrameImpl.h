#pragma once

#include <map>
#include <string>

#include "machine/lines/RefPool.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class DrawPath;

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

// The frames around winning cells: rectangles that grow like the pay lines, pooled per icon size and
// drawn together into one draw node that is cleared and refilled every frame while any frame shows.
class FrameImpl : public engine::Ref {
public:
    // The rectangle lies this far inside the icon.
    static constexpr float kInset = 4;
    static constexpr int kFirstPoolSize = 5;

    static FrameImpl* create(engine::Node* parent);
    ~FrameImpl() override;

    bool init(engine::Node* parent);
    // Frames the cell in the colour; a framed cell keeps its frame and colour.
    void play(int reel, int row, const engine::Color3B& color, int size);
    void stop(int reel, int row);
    void hideAll();
    bool isFrameShow(int reel, int row) const;
    // The centre of an icon of `size` cells whose lowest cell is (reel, row).
    static engine::Vec2 getBasePos(int reel, int row, int size);

    bool dirty = false;
    std::map<std::string, RefPool<DrawPath*>> pools;  // by icon size, "1", "2", "3"
    std::map<std::string, DrawPath*> shown;            // by "reel_row"
    engine::DrawNode* drawNode = nullptr;              // retained

private:
    DrawPath* createFrame(int size);
    DrawPath* getOneFreeFrame(int size);
    RefPool<DrawPath*>& poolOf(int size);
    void giveBack(DrawPath* frame);
    void draw();
    static std::string keyOf(int reel, int row);
};
