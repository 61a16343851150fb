// The standard reel: its curves, how it starts from the button and from swipes, the slow-down plan,
// landing on the result's column, the stop sounds, the drag of a resting reel, and the two venue
// effects (venue 11's sinking wild, venue 9's row clearing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "machine/reel/NinjaWheel.h"
#include "machine/spin/NinjaSpinImpl.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ReelFixture.h"

namespace {

namespace t = engine::testing;
using State = ReelMotionState;

TEST(ReelCurvesTest, TheButtonStartDipsAndTheSlowDownOvershootsOnlyPastItsLanding) {
    const Wheel1_Static_Initial& curves = Wheel1_Static_Initial::instance;
    float dipAt = 0, dip = 1, firstOneAt = -1, peakAt = 0, peak = 0;
    for (int i = 0; i <= 100000; ++i) {
        // Computed from the counter and not by adding up steps, so no rounding error builds up and
        // the last sample is exactly 1.
        const float x = static_cast<float>(i) / 100000;
        if (const float c = curves.buttonSpeedUp(x); c < dip) {
            dip = c;
            dipAt = x;
        }
        const float s = curves.slowDown(x);
        // The negative start value means not found yet, so later samples above 1 do not replace
        // the first.
        if (firstOneAt < 0 && s >= 1) firstOneAt = x;
        if (s > peak) {
            peak = s;
            peakAt = x;
        }
    }
    EXPECT_NEAR(dip, -0.062, 0.0005);
    EXPECT_NEAR(dipAt, 0.097, 0.001);
    EXPECT_FLOAT_EQ(curves.buttonSpeedUp(1), 1);
    EXPECT_NEAR(firstOneAt, 0.824, 0.001);
    EXPECT_NEAR(peak, 1.0242, 0.0001);
    EXPECT_NEAR(peakAt, 0.917, 0.001);
    EXPECT_FLOAT_EQ(curves.slowDown(1), 1);
    // The slow-down starts at the speed the reel has: its slope over one step is about 2.0166.
    EXPECT_NEAR(curves.slowDown(0.016f) / 0.016f, 2.0166, 0.0001);
    // At 0.5 the two terms are 0.125 and 0.375 * 1.2586, together about 0.597. The bounce value in
    // the next check is 0.75 squared.
    EXPECT_FLOAT_EQ(curves.swipeSpeedUp(0.5f), 0.5f * 0.5f * 0.5f + 3 * 0.5f * 0.5f * 0.5f * (0.2586f + 1));
    EXPECT_FLOAT_EQ(curves.bounce(0.25f), 0.5625f);
}

// Holds one reel and the list of reel indices it has reported. A test that checks the landing
// stores its reply first, because the reel lands on the cached result. A new reel replaces the old
// one but does not clear the list of reports.
class ReelTest : public lvtest::ReelFixture {
protected:
    // A reel of the venue on a machine's screen; `finished` counts its reports.
    Wheel1* makeReel(int venue, int index, bool ninja = false) {
        // The machine has to exist before the reel, which is created on the control that belongs
        // to it.
        makeReelMachine(venue);
        auto onFinished = [this](int reel) { finishedReels.push_back(reel); };
        reel = ninja ? NinjaWheel::create(index, control, onFinished) : Wheel1::create(index, control, onFinished);
        EXPECT_NE(reel.get(), nullptr);
        return reel.get();
    }
    // Steps frames until the condition holds; the number of frames, or -1 after `limit`.
    static int stepUntil(const std::function<bool()>& done, int limit = 1200) {
        // A frame is stepped before the condition is looked at, so a condition that already holds
        // gives 1 and not 0. Callers can therefore treat any result above 0 as success.
        for (int frames = 1; frames <= limit; ++frames) {
            t::stepFrames(1);
            if (done()) return frames;
        }
        return -1;
    }
    // A started reel to full speed, then onto the cached result.
    void landReel() {
        // The order is start, full speed, stop request, rest. A failed ASSERT leaves just this
        // helper, and the calling test goes on with a reel that has not landed.
        reel->runWithSpeed(0, 0, 0);
        ASSERT_GT(stepUntil([&] { return reel->state == State::hold; }), 0);
        reel->holdOn(0);
        ASSERT_GT(stepUntil([&] { return reel->atRest; }), 0);
    }

    engine::RefPtr<Wheel1> reel;
    std::vector<int> finishedReels;
};

TEST_F(ReelTest, AButtonStartRisesFirstThenRunsDownToFullSpeedAndHolds) {
    makeReel(0, 0);
    reel->runWithSpeed(0, 0, 0);
    EXPECT_EQ(reel->state, State::speedUp);
    EXPECT_EQ(reel->speed, 0);
    EXPECT_FALSE(reel->atRest);
    // (frame, state, speed, offset above 0): the curve's dip lifts the cells before they fall.
    const struct Row {
        // Frames are counted from the start of the spin, so the loop steps the difference from the
        // row before. A positive speed moves the cells up and a negative one down; full speed
        // after a button start is -3500.
        int frame;
        State state;
        float speed;
        bool raised;
    } rows[] = {
        {3, State::speedUp, 203.5f, true},   {6, State::speedUp, 176.2f, true},
        {9, State::speedUp, -23.5f, true},   {30, State::speedUp, -2831.5f, false},
        {43, State::hold, -3500.0f, false},  {240, State::hold, -3500.0f, false},
    };
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        t::stepFrames(row.frame - frame);
        frame = row.frame;
        EXPECT_EQ(reel->state, row.state);
        EXPECT_NEAR(reel->speed, row.speed, 0.5);
        // A row without the mark makes no claim about the offset, which is why there is no
        // opposite check.
        if (row.raised) {
            EXPECT_GT(reel->offset, 0);
        }
    }
    EXPECT_TRUE(finishedReels.empty());
}

TEST_F(ReelTest, ASwipeHandsOverItsSpeedAndReachesItsTargetWithinItsTime) {
    makeReel(0, 1);
    const struct Case {
        // With a draw of r = 0.1, a swipe of -4000 reaches -3900 in 0.1 s, and one of -6000 starts
        // at the limit of -5000 and reaches -5900 in the same time. A swipe of -1000 takes 0.5 s
        // to reach -1900. An upward swipe of 500 takes 1.0 s, as the reel has to turn round first.
        float swipe;
        std::function<float(float)> start, time, target;  // of r, the reel's own draw below 0.2
    } cases[] = {
        {-4000, [](float) { return -4000.0f; }, [](float r) { return r; }, [](float r) { return -4000 + 1000 * r; }},
        {-6000, [](float) { return -5000.0f; }, [](float r) { return r; }, [](float r) { return -6000 + 1000 * r; }},
        {-1000, [](float) { return -1000.0f; }, [](float r) { return 0.4f + r; },
         [](float r) { return -1800 - 1000 * r; }},
        {500, [](float) { return 500.0f; }, [](float r) { return 0.9f + r; }, [](float r) { return -1800 - 1000 * r; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("swipe " + std::to_string(c.swipe));
        // Seeding twice with the same number lets the test see the value the reel is about to
        // draw. This works as long as the reel's first draw in runWithSpeed() is this one, with
        // the same limit.
        RandomUtil::seed(5);
        const float r = static_cast<float>(RandomUtil::nextReal(0.2));
        RandomUtil::seed(5);
        // The reel is not rebuilt between cases, so from the second case on the swipe reaches a
        // reel that is already at full speed.
        reel->runWithSpeed(1, c.swipe, 40);
        EXPECT_EQ(reel->state, State::speedUp);
        EXPECT_FLOAT_EQ(reel->speed, c.start(r));
        const int frames = stepUntil([&] { return reel->state == State::hold; });
        ASSERT_GT(frames, 0);
        // Time is counted in whole frames, so the change may come up to one frame away from the
        // exact moment.
        EXPECT_NEAR(frames / 60.0, c.time(r), 1.0 / 60 + 1e-4);
        EXPECT_FLOAT_EQ(reel->speed, c.target(r));
        t::stepFrames(60);
        EXPECT_EQ(reel->state, State::hold);
        EXPECT_FLOAT_EQ(reel->speed, c.target(r));
    }
}

TEST_F(ReelTest, TheSlowDownPlanAndTheBounceFollowTheSpeedAndTheCellHeight) {
    const struct Case {
        int venue;  // 0: 3 rows
        float speed;
        int cells;
    } cases[] = {{0, -3500, 5}, {0, -1000, 4}, {0, -5000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        makeReel(c.venue, 0);
        // Starting the reel puts it into a running state. Its height, offset and speed are then
        // overwritten with round numbers, so the plan does not depend on the screen or on how far
        // the start has come.
        reel->runWithSpeed(0, 0, 0);
        reel->cellHeight = 130;
        reel->offset = 0;
        reel->speed = c.speed;
        reel->holdOn(0);
        // The stop request alone does not make the plan; the next frame does, from the speed set
        // above.
        t::stepFrames(1);
        ASSERT_EQ(reel->state, State::slowDown);
        EXPECT_EQ(reel->cellsToPass, c.cells);
        // The bounce is 0.45 of a cell: 0.45 * 130 = 58.5. At -3500 the reel passes 5 cells, a
        // distance of 650 + 58.5 = 708.5, in 2.0166 * 708.5 / 3500, or about 0.41 s. The factor is
        // the slope at the start of the slow-down curve, so the reel enters the curve without a
        // jump in speed.
        EXPECT_FLOAT_EQ(reel->bounceAmplitude, 58.5f);
        EXPECT_FLOAT_EQ(reel->slowDistance, c.cells * 130 + 58.5f);
        EXPECT_NEAR(reel->duration, 2.0166 * reel->slowDistance / -c.speed, 1e-3);

        // The reel passes its stop by the bounce exactly, whatever the curve did in the last frame,
        // and bounces back in 0.191 s.
        ASSERT_GT(stepUntil([&] { return reel->state == State::bounce; }), 0);
        EXPECT_NEAR(reel->duration, 0.1912, 1e-4);
        EXPECT_FLOAT_EQ(reel->offset, -58.5f);
        EXPECT_EQ(reel->cellsPassed, c.cells);
        ASSERT_GT(stepUntil([&] { return reel->atRest; }), 0);
        // Compared exactly: an offset left over here would carry into the next drag or spin.
        EXPECT_EQ(reel->offset, 0);
        EXPECT_EQ(reel->speed, 0);
        EXPECT_EQ(reel->state, State::idle);
    }
}

TEST_F(ReelTest, ALandedReelShowsItsColumnBottomRowFirstAndReportsOnce) {
    makeReel(0, 2);
    cacheReply({{0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}});
    landReel();
    // The cached column lists the bottom row first, and so does visibleColumn().
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(finishedReels, std::vector<int>{2});
    // Each visible cell stands in its row: the centre of row k is (k + 1) cell heights up.
    for (int order = 0; order < reel->count; ++order) {
        // Order 0 is the hidden cell below the window, so visible row k is the cell at order k +
        // 1.
        EXPECT_FLOAT_EQ(reel->itemAtOrder(order)->getPositionY(), order * reel->cellHeight);
        EXPECT_FLOAT_EQ(reel->itemAtOrder(order)->getPositionX(), 2 * reel->cellWidth);
    }
    // The stop becomes the drag strip.
    for (int order = 0; order < reel->count; ++order) EXPECT_EQ(reel->getStrip()[order], reel->itemAtOrder(order)->symbol);
    t::stepFrames(120);
    // Two more seconds at rest must not bring a second report.
    EXPECT_EQ(finishedReels.size(), 1u);
}

// Where two special symbols are in view, one wins: the bonus over the scatter on the standard
// reel, whose pulse is then on row 2 and not row 0, and the wild over the bonus on the ninja reel.
// Without a special symbol the sound's name ends in the reel's index.
TEST_F(ReelTest, TheStopSoundNamesTheSpecialSymbolInViewLateInTheBounce) {
    using C = Constant;
    const struct Case {
        const char* name;
        int venue;
        int index;
        bool ninja;
        std::vector<int> column;
        std::string sound;
        int excitedRow;  // -1: none
        // The part of the bounce after which the sound is due: late on the standard reel, near the
        // beginning on the ninja reel. In a bounce of 0.1912 s, 0.9 is about 0.172 s.
        float atFraction;
    } cases[] = {
        {"bonus and scatter", 0, 2, false, {C::SCATTER_ITEM, 4, C::BONUS_ITEM}, "line_bonus", 2, 0.9f},
        {"scatter", 0, 1, false, {5, C::SCATTER_ITEM, 4}, "line_bonus", 1, 0.9f},
        {"neither", 0, 2, false, {1, 2, 3}, "line2", -1, 0.9f},
        {"a wild on the ninja reel", 9, 1, true, {5, C::WILD_ITEM, C::BONUS_ITEM, 4}, "line_dart", 1, 0.1f},
        {"a bonus on the ninja reel", 9, 3, true, {C::BONUS_ITEM, 2, 3, 4}, "line_bonus", 0, 0.1f},
        {"nothing on the ninja reel", 9, 4, true, {1, 2, 3, 4}, "line4", -1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeReel(c.venue, c.index, c.ninja);
        // The filler columns are as tall as the tested one, since venue 0 shows three rows and
        // venue 9 four.
        std::vector<std::vector<int>> slot(5, std::vector<int>(c.column.size(), 0));
        slot[static_cast<std::size_t>(c.index)] = c.column;
        cacheReply(slot);
        reel->runWithSpeed(0, 0, 0);
        ASSERT_GT(stepUntil([&] { return reel->state == State::hold; }), 0);
        reel->holdOn(0);
        ASSERT_GT(stepUntil([&] { return reel->state == State::bounce; }), 0);
        // Drops the sounds of the run and the landing, so that what follows belongs to the bounce.
        playedEffects();
        std::vector<std::string> played;
        // Resting also ends the wait, so a missing sound fails at the comparison below and not by
        // running into the frame limit.
        ASSERT_GT(stepUntil([&] {
                      played = playedEffects();
                      return !played.empty() || reel->atRest;
                  }),
                  0);
        ASSERT_EQ(played, std::vector<std::string>{c.sound});
        EXPECT_GE(reel->elapsed, c.atFraction * reel->duration - 1e-6f);
        // One frame earlier the fraction had not been reached yet, so together with the check
        // above this pins the sound to the first frame that was possible.
        EXPECT_LT(reel->elapsed - 1.0f / 60, c.atFraction * reel->duration);
        float scale = 1;
        for (int frame = 0; frame < 24; ++frame) {
            t::stepFrames(1);
            // The largest scale over 24 frames is kept because the pulse is back at 1 by the end.
            // The + 1 skips the hidden cell below the window.
            if (c.excitedRow >= 0) scale = std::max(scale, reel->itemAtOrder(c.excitedRow + 1)->getScale());
        }
        if (c.excitedRow >= 0) {
            EXPECT_NEAR(scale, 1.15, 0.01);
            EXPECT_FLOAT_EQ(reel->itemAtOrder(c.excitedRow + 1)->getScale(), 1);
        }
        EXPECT_TRUE(playedEffects().empty());
        EXPECT_TRUE(reel->atRest);
    }
}

TEST_F(ReelTest, OnlyTheTickingReelTicksAsItTurnsAndLands) {
    for (int index : {0, 1}) {
        SCOPED_TRACE("reel " + std::to_string(index));
        makeReel(0, index);
        cacheReply({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
        // Clears the effects played so far, so the count covers just this landing.
        playedEffects();
        landReel();
        const int ticks = countOf(playedEffects(), "wheel_tick");
        if (index == 0) {
            // The free run and the landing each pass several cells.
            EXPECT_GT(ticks, 10);
        } else {
            EXPECT_EQ(ticks, 0);
        }
    }
}

TEST_F(ReelTest, ADraggedReelShowsTheStripBeyondItsStopAndComesBackToIt) {
    makeReel(0, 0);
    const std::vector<int> stop = visibleColumn(*reel);
    // The strip starts with the hidden cell below the stop: entry 0 is that cell, entries 1 to 3
    // are the visible rows and entry 4 is the hidden cell above.
    const auto strip = reel->getStrip();
    const float h = reel->cellHeight;

    // One cell down: the cells move on, and the strip's next symbol enters at the top.
    reel->movedByTouch(-h - 1, 0);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{stop[1], stop[2], strip[4]}));
    EXPECT_EQ(reel->itemAtOrder(4)->symbol, strip[5]);
    // The drag was one unit longer than a cell. The whole cell became a step of the symbols and
    // the remaining -1 stays as the offset.
    EXPECT_FLOAT_EQ(reel->offset, -1);
    EXPECT_EQ(reel->cellsPassed, 1);
    // Back up: the stop again.
    reel->movedByTouch(h + 1, 0);
    EXPECT_EQ(visibleColumn(*reel), stop);
    EXPECT_EQ(reel->itemAtOrder(0)->symbol, strip[0]);
    EXPECT_EQ(reel->cellsPassed, 0);
    // One cell up from the stop: the strip's last symbol comes in from below.
    reel->movedByTouch(h, 0);
    // Moving below entry 0 wraps round to the end of the strip, entry 20.
    EXPECT_EQ(reel->itemAtOrder(0)->symbol, strip[20]);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{strip[0], stop[0], stop[1]}));
    reel->movedByTouch(-h, 0);
    EXPECT_EQ(visibleColumn(*reel), stop);
    // Four cell steps were made, down, up, up and down, and each one ticks whatever its direction.
    EXPECT_EQ(countOf(playedEffects(), "wheel_tick"), 4);
    EXPECT_TRUE(reel->atRest);
}

TEST_F(ReelTest, TheAnticipationLightsTheFrameAndRunsAgainAtFullSpeedBeforeItStops) {
    makeReel(0, 3);
    cacheReply({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}});
    reel->runWithSpeed(0, 0, 0);
    ASSERT_GT(stepUntil([&] { return reel->state == State::hold; }), 0);
    reel->holdOn(0);
    // Waits until the slow-down is under way, so that the restart has to take its speed from the
    // middle of the curve.
    ASSERT_GT(stepUntil([&] { return reel->state == State::slowDown && reel->elapsed > 0.1f; }), 0);
    ASSERT_NE(reel->edge.get(), nullptr);
    EXPECT_FALSE(reel->edge->isVisible());

    // Slowing down, the reel starts again from its curve's speed.
    const float p = reel->elapsed / reel->duration;
    // The slope of the curve over a step of 0.016, scaled by the distance still planned for the
    // whole slow-down; the minus sign makes it a downward speed.
    const float curveSpeed = -(reel->slowCurve(p + 0.016f) - reel->slowCurve(p)) * reel->slowDistance / 0.016f;
    reel->speedUpExited(0.5f);
    EXPECT_EQ(reel->state, State::speedUp);
    EXPECT_FLOAT_EQ(reel->startSpeed, curveSpeed);
    EXPECT_TRUE(reel->edge->isVisible());
    // The frame becomes visible at opacity 0 and fades in, so it does not flash up; ten frames
    // later it is fully lit.
    EXPECT_EQ(reel->edge->getOpacity(), 0);
    t::stepFrames(10);
    EXPECT_EQ(reel->edge->getOpacity(), 255);

    const int toFull = stepUntil([&] { return reel->state == State::hold; });
    // Ten frames were already stepped for the fade, so they are added back: 0.4 s is 24 frames,
    // which leaves about 14 for this wait.
    EXPECT_NEAR(toFull + 10, 0.4 * 60, 1.01);
    EXPECT_FLOAT_EQ(reel->speed, -5000);
    const int held = stepUntil([&] { return reel->state == State::slowDown; });
    // The argument of speedUpExited() is the time at full speed: 0.5 s is 30 frames, after which
    // the reel slows down again without a new holdOn().
    EXPECT_NEAR(held, 0.5 * 60, 1.01);
    ASSERT_GT(stepUntil([&] { return reel->atRest; }), 0);
    // The second run still lands on the same cached column.
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{4, 5, 6}));
    t::stepFrames(10);
    EXPECT_FALSE(reel->edge->isVisible());
}

TEST_F(ReelTest, InVenue11TheTopWildWalksDownAndTheReelReportsAfterTheThirdRow) {
    makeReel(11, 1);
    cacheReply({{1, 2, 3, 4}, {5, 6, 7, Constant::WILD_ITEM}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    landReel();
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{5, 6, 7, Constant::WILD_ITEM}));
    reel->sink();
    // (frames after the sink began, the column shown, reported): a row every 0.5 s.
    const struct Row {
        int frames;
        std::vector<int> column;
        bool reported;
    } rows[] = {
        {20, {5, 6, 7, 10}, false},
        {45, {5, 6, 10, 10}, false},
        {75, {5, 10, 10, 10}, false},
        {87, {5, 10, 10, 10}, false},
        {95, {10, 10, 10, 10}, true},
    };
    // A row turns wild after about 30, 60 and 90 frames, so the samples at 45, 75 and 95 each lie
    // just past a change. Frame 87 comes shortly before the last one and shows that neither the
    // bottom row nor the report is early.
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frames));
        t::stepFrames(row.frames - frame);
        frame = row.frames;
        EXPECT_EQ(visibleColumn(*reel), row.column);
        EXPECT_EQ(reel->reported, row.reported);
    }
    EXPECT_EQ(reel->sinkPosition, Wheel1::kIdleSinkPosition);
    // The moving wild is gone: the layer holds the reel's own cells only.
    EXPECT_EQ(reelView->reelLayers[4]->getChildrenCount(), static_cast<std::size_t>(reel->count));
}

TEST_F(ReelTest, InVenue9TheClearedRowFillsFromAboveWithTheNewResult) {
    NinjaSpinImpl* ninja = NinjaSpinImpl::create(makeReelMachine(9));
    ASSERT_NE(ninja, nullptr);
    // The control needs to know the ninja spin before its reels run, as these reels are driven
    // together and not through the fixture's single reel.
    control->setSpin(ninja);
    const std::vector<std::vector<int>> first = {
        {1, 2, 3, 4}, {5, Constant::WILD_ITEM, 6, 7}, {2, 3, 4, 5}, {6, 7, 1, 2}, {3, 4, 5, 6}};
    cacheReply(first);
    for (Wheel1* w : ninja->wheels) {
        w->runWithSpeed(0, 0, 0);
    }
    ASSERT_GT(stepUntil([&] { return ninja->wheels[4]->state == State::hold; }), 0);
    for (Wheel1* w : ninja->wheels) w->holdOn(0);
    ASSERT_GT(stepUntil([&] { return ninja->wheels[4]->atRest; }), 0);
    // The starting columns are asserted first, because the clearing below is meaningful only from
    // this exact board.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(visibleColumn(*ninja->wheels[static_cast<std::size_t>(i)]), first[static_cast<std::size_t>(i)]);

    // The next result of the chain: row 1 gone, the rows above dropped, a new top row.
    const std::vector<std::vector<int>> next = {{1, 3, 4, 0}, {5, 6, 7, 1}, {2, 4, 5, 2}, {6, 1, 2, 3}, {3, 5, 6, 4}};
    cacheReply(next);
    // The new result has to be cached before this call, since the cells are refilled from it. On
    // reel 0 the column 1, 2, 3, 4 loses the 2 in row 1, drops to 1, 3, 4 and gets the 0 on top.
    ninja->updateItem(1);
    for (Wheel1* w : ninja->wheels) {
        // Order 2 is the cleared row 1 and order 4 the top row, which waits for its new symbol.
        // Order 1 is the bottom row; it lies below the gap and stays in view.
        EXPECT_FALSE(w->itemAtOrder(2)->isVisible());
        EXPECT_FALSE(w->itemAtOrder(4)->isVisible());
        EXPECT_TRUE(w->itemAtOrder(1)->isVisible());
    }
    // One burst per reel; the wild's spins away.
    ASSERT_EQ(reelView->effectLayer->getChildrenCount(), 5u + 5u);  // five frames and five bursts
    t::stepSeconds(2.0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("reel " + std::to_string(i));
        const Wheel1& w = *ninja->wheels[static_cast<std::size_t>(i)];
        EXPECT_EQ(visibleColumn(w), next[static_cast<std::size_t>(i)]);
        for (int order = 1; order <= w.rows(); ++order) EXPECT_TRUE(w.itemAtOrder(order)->isVisible());
    }
    // The bursts have removed themselves and the five frames remain.
    EXPECT_EQ(reelView->effectLayer->getChildrenCount(), 5u);
    // Each reel has six cells, four rows and a hidden one at either end, so no helper node of the
    // fall is left in the layer.
    EXPECT_EQ(reelView->reelLayers[4]->getChildrenCount(), 5u * 6u);
}

}  // namespace
