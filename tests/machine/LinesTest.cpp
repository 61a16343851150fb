// The pay lines and win frames: their shapes on the screen, how they grow, and how they are drawn
// into their two shared draw nodes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/lines/CellGeometry.h"
#include "machine/lines/DrawPath.h"
#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "platform/base/RefPtr.h"
#include "platform/testing/EngineDriver.h"
#include "platform/ui/DrawNode.h"
#include "tests/core/support/SceneFixture.h"

namespace {

using engine::DrawNode;
using engine::Vec2;
namespace t = engine::testing;

// Cell sizes and centres are taken from the current venue, so the fixture chooses one before a
// test creates lines or frames or asks for a position.
class LinesTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ScreenAdapter::InitAdaptingResolution();
        venue(0);
    }
    void TearDown() override {
        SceneType::setCurrentIndex(0);
        SceneFixture::TearDown();
    }
    // Call this before LineImpl::create(), which takes its number of lines from the current venue:
    // 20 in venue 0 and 40 in venue 12. Each call also adds a new layer, so child counts begin
    // afresh.
    void venue(int id) {
        SceneType::setCurrentIndex(id);
        layer = engine::Node::create();
        scene->addChild(layer);
    }
    static Vec2 centre(int reel, int row) { return cellgeometry::cellCentre(*SceneType::_currentPtr, reel, row); }
    static float cellWidth() { return cellgeometry::cellSize(*SceneType::_currentPtr).width; }
    // The cast cuts off the fraction, so 0.5 is added first; otherwise a channel that comes back
    // as 245.99 instead of 246 would turn into 245.
    static engine::Color3B colourOf(const engine::Color4F& c) {
        return {static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
                static_cast<uint8_t>(c.b * 255 + 0.5f)};
    }

    engine::Node* layer = nullptr;
};

TEST_F(LinesTest, APayLineKeepsOnlyItsCorners) {
    engine::RefPtr<LineImpl> lines = LineImpl::create(layer);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lineCount, 20);
    ASSERT_EQ(lines->paths.size(), 20u);
    // A line begins and ends at the outer edges of the first and last cell, half a cell beyond
    // their centres.
    const float half = cellWidth() / 2;
    // Points inside a straight run are dropped. In 21012 the centres on reels 1 and 3 lie on the
    // diagonals, which leaves reels 0, 2 and 4 and the two ends. In 22100 the run along row 2
    // turns at reel 1 and the diagonal ends at reel 3, which leaves four points.
    const struct Case {
        int line;
        const char* rows;
        std::vector<Vec2> points;
    } cases[] = {
        {0, "11111", {centre(0, 1) - Vec2(half, 0), centre(4, 1) + Vec2(half, 0)}},
        {3, "21012",
         {centre(0, 2) - Vec2(half, 0), centre(0, 2), centre(2, 0), centre(4, 2), centre(4, 2) + Vec2(half, 0)}},
        {5, "22100", {centre(0, 2) - Vec2(half, 0), centre(1, 2), centre(3, 0), centre(4, 0) + Vec2(half, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const DrawPath& path = *lines->paths[static_cast<std::size_t>(c.line)];
        ASSERT_EQ(path.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_TRUE(path.points[i].fuzzyEquals(c.points[i], 0.01f)) << i;
        }
        // Each point has the share of the length at which it is reached, from 0 at the first to
        // 100 at the last.
        ASSERT_EQ(path.percents.size(), path.points.size());
        EXPECT_EQ(path.percents.front(), 0);
        EXPECT_FLOAT_EQ(path.percents.back(), 100);
        EXPECT_EQ(path.getColor(), LineImpl::lineColors[static_cast<std::size_t>(c.line)]);
    }
    // Two lines may share a colour, so a colour does not identify a line.
    EXPECT_EQ(LineImpl::lineColors[26], LineImpl::lineColors[38]);
    EXPECT_EQ(LineImpl::lineColors[48], engine::Color3B(88, 73, 130));
}

TEST_F(LinesTest, AGrowingPathEndsWhereItsPercentSays) {
    // An L of two equal legs: the corner is halfway.
    DrawPath* path = DrawPath::create({{0, 0}, {50, 0}, {100, 0}, {100, 100}}, 6, 1, engine::Color3B::BLACK);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->points.size(), 3u) << "the collinear point goes";
    // The path is 200 long, so 25 percent is 50 units and ends on the first leg, while 75 percent
    // is 150 units and ends at (100, 50). Very close to either end the result snaps: 0.1 percent
    // gives no points at all and 99.9 percent the whole path.
    const struct Case {
        float percent;
        std::vector<Vec2> drawn;
    } cases[] = {
        {0.1f, {}},
        {25, {{0, 0}, {50, 0}}},
        {50, {{0, 0}, {100, 0}}},
        {75, {{0, 0}, {100, 0}, {100, 50}}},
        {99.9f, {{0, 0}, {100, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        path->percent = c.percent;
        const auto drawn = path->getCurrentPath();
        ASSERT_EQ(drawn.size(), c.drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i].fuzzyEquals(c.drawn[i], 0.01f)) << i;
    }
    // A single point has no segment, so there is nothing to draw at any percent.
    DrawPath* dot = DrawPath::create({{5, 5}}, 6, 1, engine::Color3B::BLACK);
    EXPECT_TRUE(dot->getCurrentPath().empty());
}

TEST_F(LinesTest, ALineGrowsOverItsTimeAndDrawsItsRimFirst) {
    engine::RefPtr<LineImpl> lines = LineImpl::create(layer);
    lines->play(0);
    t::stepSeconds(1);
    const auto& straight = lines->drawNode->getCommands();
    // A straight line is one segment drawn twice: black with radius 4, then the colour with radius
    // 3 on top, which leaves a rim of 1 on each side.
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_FLOAT_EQ(straight[0].radius, 4);
    EXPECT_EQ(colourOf(straight[0].fill), engine::Color3B::BLACK);
    EXPECT_FLOAT_EQ(straight[1].radius, 3);
    EXPECT_EQ(colourOf(straight[1].fill), engine::Color3B(250, 246, 1));
    lines->stop(0);

    lines->play(3);
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        t::stepFrames(1);
        seen.push_back(lines->paths[3]->percent);
    }
    EXPECT_LT(seen.front(), 1.0f);
    // The line may pause but must not shrink. The sample at index 23 is taken after 24 frames, or
    // 0.4 s at 60 frames a second.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << i;
    EXPECT_FLOAT_EQ(seen.back(), 100);
    // About halfway in time the sine ease is halfway in length.
    EXPECT_NEAR(seen[23], 50, 5);

    const auto& shapes = lines->drawNode->getCommands();
    ASSERT_EQ(shapes.size(), 8u) << "four segments, each as rim and as colour";
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bool rim = i < 4;
        EXPECT_EQ(shapes[i].shape, DrawNode::Shape::Segment);
        EXPECT_FLOAT_EQ(shapes[i].radius, rim ? 4 : 3) << i;
        EXPECT_EQ(colourOf(shapes[i].fill), rim ? engine::Color3B::BLACK : LineImpl::lineColors[3]) << i;
    }
    EXPECT_TRUE(shapes[0].points[0].fuzzyEquals(centre(0, 2) - Vec2(cellWidth() / 2, 0), 0.01f));

    lines->stop(3);
    // The node is emptied by stop() itself, before another frame runs, and the cleared dirty flag
    // means that the following frames add nothing.
    EXPECT_TRUE(lines->drawNode->getCommands().empty());
    EXPECT_FALSE(lines->dirty);
    t::stepFrames(2);
    EXPECT_TRUE(lines->drawNode->getCommands().empty());
}

TEST_F(LinesTest, OnlyTheVenuesLineNumbersPlay) {
    venue(12);
    engine::RefPtr<LineImpl> lines = LineImpl::create(layer);
    ASSERT_EQ(lines->lineCount, 40);
    // With 40 lines the valid numbers are 0 to 39, so 40 is the first one past the end. Numbers
    // outside the range are ignored by both play() and stop().
    for (int line : {40, -1, 99}) {
        lines->play(line);
        lines->stop(line);
        EXPECT_TRUE(lines->active.empty()) << line;
    }
    lines->play(39);
    // Playing a line that is already playing must not add it again, or its segments would be drawn
    // twice.
    lines->play(39);
    EXPECT_EQ(lines->active.size(), 1u);
    t::stepSeconds(1);
    const std::size_t corners = lines->paths[39]->points.size();
    EXPECT_EQ(lines->drawNode->getCommands().size(), 2 * (corners - 1)) << "line 39 drawn once";
    lines->hideAll();
    EXPECT_TRUE(lines->drawNode->getCommands().empty());
}

TEST_F(LinesTest, FramesStandInsideTheirIcons) {
    engine::RefPtr<FrameImpl> frames = FrameImpl::create(layer);
    ASSERT_NE(frames, nullptr);
    const engine::Size cell = cellgeometry::cellSize(*SceneType::_currentPtr);
    // A frame of size 2 is centred half a cell to the right of and above its base cell, in the
    // middle of a block of two by two. Sizes 1 and 0 stay on the cell itself.
    EXPECT_TRUE(FrameImpl::getBasePos(1, 0, 2).fuzzyEquals(centre(1, 0) + Vec2(cell.width / 2, cell.height / 2), 0.01f));
    EXPECT_TRUE(FrameImpl::getBasePos(1, 0, 1).fuzzyEquals(centre(1, 0), 0.01f));
    EXPECT_TRUE(FrameImpl::getBasePos(1, 0, 0).fuzzyEquals(centre(1, 0), 0.01f));

    frames->play(2, 1, engine::Color3B(1, 2, 3), 1);
    frames->play(2, 1, engine::Color3B(9, 9, 9), 1);
    ASSERT_EQ(frames->shown.size(), 1u);
    EXPECT_TRUE(frames->isFrameShow(2, 1));
    // The arguments are the reel and then the row, and the swapped pair is a different cell.
    EXPECT_FALSE(frames->isFrameShow(1, 2));
    t::stepSeconds(1);
    const auto& shapes = frames->drawNode->getCommands();
    ASSERT_EQ(shapes.size(), 8u) << "one closed rectangle";
    EXPECT_EQ(colourOf(shapes[4].fill), engine::Color3B(1, 2, 3)) << "a framed cell keeps its colour";
    const Vec2 c = centre(2, 1);
    // The outline starts at the top left corner, 4 units in from both edges, and its fourth side
    // ends where the first began.
    EXPECT_TRUE(shapes[0].points[0].fuzzyEquals(c + Vec2(-cell.width / 2 + 4, cell.height / 2 - 4), 0.01f));
    EXPECT_TRUE(shapes[3].points[1].fuzzyEquals(shapes[0].points[0], 0.01f)) << "closed";

    frames->play(3, 1, engine::Color3B(4, 5, 6), 1);
    frames->stop(2, 1);
    t::stepSeconds(1);
    // Stopping one frame redraws the ones that remain: two frames would give 16 shapes, one gives
    // 8.
    EXPECT_EQ(frames->drawNode->getCommands().size(), 8u);
    frames->stop(3, 1);
    EXPECT_TRUE(frames->drawNode->getCommands().empty()) << "the last stop empties the node";
    EXPECT_TRUE(frames->shown.empty());
}

TEST_F(LinesTest, AWinDisplayCreatesNoNodeAfterTheFirstWinOfEachSize) {
    engine::RefPtr<FrameImpl> frames = FrameImpl::create(layer);
    engine::RefPtr<LineImpl> lines = LineImpl::create(layer);
    const std::size_t atStart = layer->getChildrenCount();
    // Shows and hides one full win: ten frames, from five reels with two rows each, and two lines.
    // Hiding has to give the frames back to their pool, or the next win would need new ones.
    auto win = [&](int size) {
        for (int reel = 0; reel < 5; ++reel) {
            for (int row = 0; row < 2; ++row) frames->play(reel, row, LineImpl::lineColors[7], size);
        }
        lines->play(1);
        lines->play(2);
        t::stepSeconds(1);
        frames->hideAll();
        lines->hideAll();
    };
    win(1);
    const std::size_t afterFirst = layer->getChildrenCount();
    EXPECT_EQ(afterFirst, atStart + 5) << "ten frames of size 1: the pool of five grows by five";
    win(2);
    const std::size_t afterSecondSize = layer->getChildrenCount();
    // The pools are kept by size, so the frames of size 1 cannot be used here and ten new nodes
    // are added. After that both pools hold ten and the repeated wins take from them.
    EXPECT_EQ(afterSecondSize, afterFirst + 10);
    for (int round = 0; round < 3; ++round) {
        win(1);
        win(2);
    }
    EXPECT_EQ(layer->getChildrenCount(), afterSecondSize);
    EXPECT_EQ(frames->pools.at("1").size(), 10u);
    EXPECT_EQ(frames->pools.at("2").size(), 10u);
    EXPECT_TRUE(frames->pools.at("2").usedItems().empty());
}

}  // namespace
