/*
 * Builds one coloured path per pay line of the current venue and redraws the shown ones into a
 * shared draw node. init() makes the paths up front and hands draw() to the scheduler; after that
 * play() and stop() only change which paths are in `active` and raise `dirty`, and the next draw()
 * turns that into shapes. `dirty` stays raised while any line shows, because draw() never lowers
 * it; only hideAll() does.
 */
#include "machine/lines/LineImpl.h"

#include <algorithm>

#include "machine/catalog/SceneType.h"
#include "machine/lines/CellGeometry.h"
#include "machine/lines/DrawPath.h"
#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/ui/DrawNode.h"

namespace {
constexpr const char* kDrawKey = "line_impl_draw";
}

const std::array<engine::Color3B, 49> LineImpl::lineColors = {{
    {250, 246, 1},   {105, 243, 183}, {207, 38, 199},  {243, 11, 0},    {148, 199, 6},   {255, 106, 103},
    {206, 217, 87},  {8, 148, 39},    {196, 249, 193}, {23, 249, 149},  {242, 165, 247}, {243, 179, 179},
    {237, 45, 20},   {140, 243, 138}, {247, 180, 1},   {18, 209, 166},  {35, 238, 255},  {243, 58, 186},
    {233, 114, 204}, {237, 243, 157}, {21, 134, 130},  {105, 204, 255}, {33, 153, 250},  {255, 109, 0},
    {148, 252, 15},  {189, 160, 7},   {139, 243, 236}, {243, 49, 102},  {170, 63, 169},  {245, 159, 112},
    {180, 0, 80},    {0, 102, 198},   {166, 83, 227},  {0, 61, 190},    {124, 149, 58},  {211, 201, 210},
    {232, 197, 105}, {31, 85, 62},    {139, 243, 236}, {158, 143, 60},  {164, 94, 105},  {220, 207, 173},
    {219, 206, 172}, {35, 112, 166},  {240, 138, 162}, {105, 31, 28},   {176, 162, 159}, {42, 86, 53},
    {88, 73, 130},
}};

LineImpl* LineImpl::create(engine::Node* parent) {
    auto* lines = new LineImpl();
    if (!lines->init(parent)) {
        delete lines;
        return nullptr;
    }
    lines->autorelease();
    return lines;
}

LineImpl::~LineImpl() {
    // The scheduled callback holds a bare `this`, so it has to go before the paths and the draw
    // node it uses are released.
    engine::Director::getInstance()->getScheduler()->unschedule(kDrawKey, this);
    for (DrawPath* path : paths) {
        path->removeFromParent();
        path->release();
    }
    if (drawNode) {
        drawNode->removeFromParent();
        drawNode->release();
    }
}

bool LineImpl::init(engine::Node* parent) {
    const SceneType* venue = SceneType::_currentPtr;
    if (!parent || !venue) return false;
    drawNode = engine::DrawNode::create();
    drawNode->retain();
    parent->addChild(drawNode);
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { draw(); }, this, 0, false, kDrawKey);

    const SlotType& layout = *venue->slotType;
    const float halfCell = cellgeometry::cellSize(*venue).width / 2;
    // The smallest of the three limits wins, so that neither the line table nor the colours are
    // read past their end: a venue of 60 lines with 60 table rows gets 49.
    lineCount = std::min<int>(venue->lines, static_cast<int>(std::min(layout.lineTable.size(), lineColors.size())));
    for (int n = 0; n < lineCount; ++n) {
        std::vector<engine::Vec2> points;
        for (int reel = 0; reel < layout.reelCount; ++reel) {
            points.push_back(cellgeometry::cellCentre(*venue, reel, layout.lineTable[static_cast<std::size_t>(n)][reel]));
        }
        // The centres alone would stop in the middle of the outer cells, so half a cell is added
        // at both ends: five reels give seven points. This needs at least one reel.
        points.insert(points.begin(), points.front() - engine::Vec2(halfCell, 0));
        points.push_back(points.back() + engine::Vec2(halfCell, 0));
        DrawPath* path = DrawPath::create(points, kWidth, kOutlineWidth, engine::Color3B::BLACK);
        // The paths made so far are already in `paths`, so the destructor run by create() removes
        // and releases them.
        if (!path) return false;
        path->setColor(lineColors[static_cast<std::size_t>(n)]);
        parent->addChild(path);
        path->retain();
        paths.push_back(path);
    }
    return true;
}

void LineImpl::play(int line, engine::Action* action) {
    if (!valid(line)) return;
    DrawPath* path = paths[static_cast<std::size_t>(line)];
    path->resetPercent();
    // Playing a line that already shows restarts it without a second entry, which would draw it
    // twice per frame.
    if (std::find(active.begin(), active.end(), path) == active.end()) active.push_back(path);
    if (action) path->runAction(action);
    path->testRun();
    dirty = true;
}

void LineImpl::stop(int line) {
    if (!valid(line)) return;
    DrawPath* path = paths[static_cast<std::size_t>(line)];
    active.erase(std::remove(active.begin(), active.end(), path), active.end());
    path->stopAllActions();
    dirty = true;
    // With the last line gone, hideAll() empties the node at once and ends the redrawing.
    if (active.empty()) hideAll();
}

void LineImpl::hideAll() {
    dirty = false;
    for (DrawPath* path : active) path->stopAllActions();
    active.clear();
    // draw() returns early once `dirty` is down, so the last shapes must be wiped here or they
    // would stay on screen.
    drawNode->clear();
}

void LineImpl::draw() {
    if (!dirty) return;
    drawNode->clear();
    for (const DrawPath* path : active) path->drawPathWithDrawNode(drawNode);
}
