/*
 * Shows growing rectangular frames around reel cells, all painted into one shared draw node. play
 * takes a frame from the pool of its size and files it in shown under its cell's key; stop and
 * hideAll hand it back, and the scheduled draw repaints what is shown while dirty is set. The
 * current venue must be set throughout, because cell sizes and positions are read from it.
 */
#include "machine/lines/FrameImpl.h"

#include <algorithm>
#include <vector>

#include "machine/catalog/SceneType.h"
#include "machine/lines/CellGeometry.h"
#include "machine/lines/DrawPath.h"
#include "machine/lines/LineImpl.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/ui/DrawNode.h"

namespace {
constexpr const char* kDrawKey = "frame_impl_draw";
}

FrameImpl* FrameImpl::create(engine::Node* parent) {
    auto* frames = new FrameImpl();
    if (!frames->init(parent)) {
        delete frames;
        return nullptr;
    }
    frames->autorelease();
    return frames;
}

FrameImpl::~FrameImpl() {
    // The scheduled lambda holds a bare this, so it must be gone before the object is; key and
    // target match those given in init.
    engine::Director::getInstance()->getScheduler()->unschedule(kDrawKey, this);
    for (auto& [size, pool] : pools) {
        for (DrawPath* frame : pool.freeItems()) frame->removeFromParent();
        for (DrawPath* frame : pool.usedItems()) frame->removeFromParent();
    }
    pools.clear();
    if (drawNode) {
        drawNode->removeFromParent();
        drawNode->release();
    }
}

bool FrameImpl::init(engine::Node* parent) {
    if (!parent || !SceneType::_currentPtr) return false;
    drawNode = engine::DrawNode::create();
    // This reference is the object's own, released in the destructor, so the node outlives its
    // removal from the parent.
    drawNode->retain();
    parent->addChild(drawNode);
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { draw(); }, this, 0, false, kDrawKey);
    // The key must equal std::to_string(1), the text by which poolOf and giveBack find the pool.
    RefPool<DrawPath*>& first = pools.try_emplace("1", "1").first->second;
    for (int i = 0; i < kFirstPoolSize; ++i) {
        DrawPath* frame = createFrame(1);
        if (!frame) return false;
        first.add(frame);
    }
    return true;
}

std::string FrameImpl::keyOf(int reel, int row) { return std::to_string(reel) + "_" + std::to_string(row); }

DrawPath* FrameImpl::createFrame(int size) {
    const engine::Size cell = cellgeometry::cellSize(*SceneType::_currentPtr);
    const float right = cell.width / 2 * static_cast<float>(size) - kInset;
    const float top = cell.height / 2 * static_cast<float>(size) - kInset;
    // Corners lie around the frame's own centre, and the first one is repeated to close the
    // outline.
    const std::vector<engine::Vec2> corners = {{-right, top}, {right, top}, {right, -top}, {-right, -top}, {-right, top}};
    DrawPath* frame = DrawPath::create(corners, LineImpl::kWidth, LineImpl::kOutlineWidth, engine::Color3B::BLACK);
    if (!frame) return nullptr;
    // giveBack finds the pool by this name, so it must stay the plain size.
    frame->setName(std::to_string(size));
    if (drawNode->getParent()) drawNode->getParent()->addChild(frame);
    return frame;
}

RefPool<DrawPath*>& FrameImpl::poolOf(int size) {
    const std::string name = std::to_string(size);
    auto found = pools.find(name);
    if (found != pools.end()) return found->second;
    RefPool<DrawPath*>& pool = pools.try_emplace(name, name).first->second;
    if (DrawPath* frame = createFrame(size)) pool.add(frame);
    return pool;
}

DrawPath* FrameImpl::getOneFreeFrame(int size) {
    RefPool<DrawPath*>& pool = poolOf(size);
    if (pool.freeItems().empty()) {
        DrawPath* frame = createFrame(size);
        if (!frame) return nullptr;
        pool.add(frame);
    }
    DrawPath* frame = pool.take();
    // A reused frame may have been stopped halfway through its growth, hence the reset of its
    // percent.
    frame->resetPercent();
    return frame;
}

engine::Vec2 FrameImpl::getBasePos(int reel, int row, int size) {
    const engine::Size cell = cellgeometry::cellSize(*SceneType::_currentPtr);
    // The given cell is the frame's lower left one, so the centre moves half a cell right and up
    // for each extra cell: size 3 moves it by one whole cell.
    const float grown = static_cast<float>(std::max(size - 1, 0)) / 2;
    return cellgeometry::cellCentre(*SceneType::_currentPtr, reel, row) + engine::Vec2(cell.width, cell.height) * grown;
}

void FrameImpl::play(int reel, int row, const engine::Color3B& color, int size) {
    const std::string key = keyOf(reel, row);
    // A cell that already has a frame keeps it: another colour or size takes effect only after a
    // stop.
    if (shown.count(key) == 0) {
        DrawPath* frame = getOneFreeFrame(size);
        if (!frame) return;
        frame->offset = getBasePos(reel, row, size);
        frame->setColor(color);
        frame->testRun();
        shown[key] = frame;
    }
    dirty = true;
}

void FrameImpl::giveBack(DrawPath* frame) {
    // Otherwise the growth would go on changing percent after the frame is back in the pool.
    frame->stopAllActions();
    auto pool = pools.find(frame->getName());
    if (pool == pools.end()) {
        frame->removeFromParent();
        return;
    }
    pool->second.giveBack(frame);
}

void FrameImpl::stop(int reel, int row) {
    auto found = shown.find(keyOf(reel, row));
    if (found != shown.end()) {
        giveBack(found->second);
        shown.erase(found);
    }
    dirty = true;
    // With the last frame gone, hideAll wipes the node at once and takes back the dirty mark set
    // above.
    if (shown.empty()) hideAll();
}

void FrameImpl::hideAll() {
    dirty = false;
    drawNode->clear();
    // giveBack leaves shown alone, so the loop may run over it; the map is emptied afterwards.
    for (auto& [key, frame] : shown) giveBack(frame);
    shown.clear();
}

bool FrameImpl::isFrameShow(int reel, int row) const { return shown.count(keyOf(reel, row)) != 0; }

void FrameImpl::draw() {
    // dirty stays set after a repaint, because growing frames change their percent between calls;
    // hideAll is what clears it.
    if (!dirty) return;
    drawNode->clear();
    for (const auto& [key, frame] : shown) frame->drawPathWithDrawNode(drawNode);
}
