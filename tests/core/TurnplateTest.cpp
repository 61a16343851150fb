// The prize wheel against what its games rely on: which frames strike, where items sit and which
// segment ends under the pointer, in either direction.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/widgets/ITurnplate.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace t = engine::testing;

class TurnplateTest : public lvtest::SceneFixture {
protected:
    ITurnplate* wheel(int direction, int partition) {
        auto* w = ITurnplate::create();
        w->setDirectionAndPartition(direction, partition);
        w->setPosition(480, 320);
        scene->addChild(w);
        return w;
    }
    // Degrees clockwise from the top of the wheel's centre to the item, in the scene.
    static double bearing(const engine::Node* item) {
        const engine::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
        const double deg = std::atan2(at.x - 480.0, at.y - 320.0) * 180.0 / std::numbers::pi;
        return deg;
    }
    static float linear(float t) { return t; }
};

TEST_F(TurnplateTest, AStrikePositionAboveOneHalfStrikesAtTheStartAndOnceBeyondItInEverySegment) {
    // Struck while the share of the segment is at least 0.95 or below 0.45.
    auto* w = wheel(1, 6);
    w->setBezierFunction(&TurnplateTest::linear);
    w->setStrikePosition(0.95f);
    std::vector<float> strikes;
    w->setStrikedHandler([&](ITurnplate*, float at) { strikes.push_back(at); });
    // Ending just past a border: the last frame holds the last passage.
    w->start(1, 1.97f);
    t::stepSeconds(2.1);
    ASSERT_FALSE(w->isTurning());
    ASSERT_EQ(strikes.size(), 9u);
    EXPECT_LE(strikes[0], 0.1f);  // the first frame, before the first passage
    for (std::size_t k = 1; k < strikes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(strikes[k], static_cast<float>(k) - 0.05f);
        EXPECT_LT(strikes[k], static_cast<float>(k) - 0.05f + 0.1f);  // within a frame of the passage
    }

    // From a rest inside the unstruck band the next turn does not strike at its start.
    strikes.clear();
    w->start(0, 0.53f);
    t::stepSeconds(0.2);
    w->start(0, 1.0f);
    t::stepSeconds(0.3);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_LE(strikes[0], 8.1f);  // the first turn's start, from a struck rest
    EXPECT_NEAR(strikes[1], 8.95f, 0.05f);  // the second's only strike is a passage
}

TEST_F(TurnplateTest, AStrikePositionOfOneHalfOrLessStrikesOnlyAtOrBeyondIt) {
    auto* w = wheel(-1, 4);
    w->setBezierFunction(&TurnplateTest::linear);
    w->setStrikePosition(0.3f);
    std::vector<float> strikes;
    w->setStrikedHandler([&](ITurnplate*, float at) { strikes.push_back(at); });
    w->start(0, 3.0f);
    t::stepSeconds(1.2);
    ASSERT_EQ(strikes.size(), 3u);  // no strike at the start
    for (std::size_t k = 0; k < strikes.size(); ++k) EXPECT_NEAR(strikes[k], k + 0.3f, 0.07f);
}

TEST_F(TurnplateTest, TheIndexCountsSegmentsInTheTurningDirection) {
    for (int d : {1, -1}) {
        SCOPED_TRACE(d);
        auto* w = wheel(d, 20);
        float completed = -1;
        w->setCompletedHandler([&](ITurnplate*, float at) { completed = at; });
        w->start(4, 7.25f);
        EXPECT_FLOAT_EQ(w->getDuration(), (1440.0f + 18.0f * 7.25f) / 240.0f);
        t::stepSeconds(3);
        EXPECT_GT(w->getIndex(), 0.0f);  // never counted backwards on the way
        t::stepSeconds(4);
        EXPECT_FLOAT_EQ(w->getRotation(), d * (1440.0f + 18.0f * 7.25f));
        EXPECT_FLOAT_EQ(w->getIndex(), 87.25f);
        EXPECT_FLOAT_EQ(completed, 87.25f);
    }
}

TEST_F(TurnplateTest, AFreshWheelHasOneSegmentOfAWholeTurn) {
    auto* w = ITurnplate::create();
    scene->addChild(w);
    w->start(1, 0.5f);
    EXPECT_FLOAT_EQ(w->getSpan(), 540.0f);
    t::stepSeconds(2.5);
    EXPECT_FLOAT_EQ(w->getIndex(), 1.5f);
    auto* item = engine::Node::create();
    w->addItemVertical(item, 100, 0.25f, 1);
    EXPECT_NEAR(item->getPositionX(), -100, 1e-3);
    EXPECT_NEAR(item->getPositionY(), 0, 1e-3);
}

TEST_F(TurnplateTest, TheScriptedSegmentEndsUnderThePointerInEitherDirection) {
    struct Case {
        int direction;
        int partition;
        int turns;
        float segments;  // k + r
    };
    const std::vector<Case> cases{
        {1, 6, 4, 2.1f},  {1, 6, 4, 5.89f}, {1, 6, 4, -0.5f}, {1, 20, 4, 13.3f},
        {-1, 20, 4, 0.1f}, {-1, 20, 4, 19.85f}, {-1, 20, 4, -0.2f}, {-1, 6, 0, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.direction << " n " << c.partition << " at " << c.segments);
        auto* w = wheel(c.direction, c.partition);
        std::vector<engine::Node*> items;
        for (int k = 0; k < c.partition; ++k) {
            auto* item = engine::Node::create();
            w->addItemVertical(item, 100, k + 0.5f, 10);
            items.push_back(item);
        }
        // Segment k is counted against the turning direction from the top.
        const double segment = 360.0 / c.partition;
        EXPECT_NEAR(bearing(items[1]), -c.direction * 1.5 * segment, 1e-2);
        EXPECT_FLOAT_EQ(items[1]->getRotation(), 270.0f - c.direction * 1.5f * static_cast<float>(segment));

        w->start(c.turns, c.segments);
        t::stepSeconds(w->getDuration() + 0.1);
        ASSERT_FALSE(w->isTurning());
        const int k = static_cast<int>(std::floor(c.segments));
        const int under = (k % c.partition + c.partition) % c.partition;
        const double r = c.segments - k;
        EXPECT_NEAR(bearing(items[static_cast<std::size_t>(under)]), c.direction * (r - 0.5) * segment, 1e-2);
        w->removeFromParent();
    }
}

}  // namespace
