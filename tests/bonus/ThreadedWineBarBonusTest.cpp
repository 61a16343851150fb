// The wine bar's concentric prize wheels against the test server: the script check, the turn of
// each wheel and where it rests, the sounds, and the end exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/over/WineBarBonusOver.h"
#include "bonus/winebar/WineBarBonusPlateNode.h"
#include "bonus/winebar/WineBarBonusView.h"
#include "core/screen/GraphicsUtil.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/widgets/ITurnplate.h"
#include "platform/audio/AudioLog.h"
#include "platform/scene/MenuItem.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

constexpr const char* kRun = "game/07SRC/music/plate_run.mp3";
constexpr const char* kStop = "game/07SRC/music/plate_stop.mp3";

// [c, m], then the outer wheel with c at segment i and the inner with m at j (absent for -1).
Script wheels(std::int32_t c, std::int32_t m, int i, int j) {
    std::vector<std::int32_t> coins;
    std::vector<std::int32_t> times;
    // The filler coins run from 57 to 1007 and the filler multipliers from -21 to -40. None equals
    // the 500, 0, -3 or 5 that the tests ask for, so a value passed with -1 is really absent from
    // its wheel.
    for (int k = 0; k < 20; ++k) {
        coins.push_back(50 * (k + 1) + 7);
        times.push_back(-(k + 1) - 20);
    }
    if (i >= 0) coins[static_cast<std::size_t>(i)] = c;
    if (j >= 0) times[static_cast<std::size_t>(j)] = m;
    return {{c, m}, coins, times};
}

class ThreadedWineBarBonusTest : public lvtest::VenueRoundFixture<WineBarBonusView> {
protected:
    ITurnplate* wheel(WineBarBonusView* view, int i) { return view->plate(i)->plate(); }
    // True until both wheels rest; they stop at different times when their scripted segments
    // differ.
    bool turning(WineBarBonusView* view) { return wheel(view, 0)->isTurning() || wheel(view, 1)->isTurning(); }
};

TEST_F(ThreadedWineBarBonusTest, ShortScriptsAndCoinsMissingFromTheOuterWheelAreRefused) {
    const Script good = wheels(500, -3, 2, 2);
    std::vector<std::int32_t> nineteen(good[1].begin(), good[1].end() - 1);
    std::vector<std::int32_t> longer = good[2];
    longer.push_back(-99);
    // The text is the expected reason for the refusal, and null means that the script plays. Coins
    // missing from the outer wheel are refused, but a missing multiplier is let through, and lists
    // may be longer than needed.
    const std::vector<ScriptCase> cases{
        {"two lists", {good[0], good[1]}, "it holds 2 lists, not at least 3"},
        {"one result value", {{500}, good[1], good[2]}, "list 0 holds 1 values, not at least 2"},
        {"nineteen coin values", {good[0], nineteen, good[2]}, "list 1 holds 19 values, not at least 20"},
        {"six multipliers", {good[0], good[1], {-3, -1, -2, -4, -5, -6}}, "list 2 holds 6 values, not at least 20"},
        {"coins not on wheel 0", wheels(500, -3, -1, 2), "the coins 500 are not on wheel 0"},
        {"multiplier not on wheel 1", wheels(500, -3, 2, -1), nullptr},
        {"longer lists", {good[0], good[1], longer}, nullptr},
    };
    expectRefusedOrPlays(cases, 1500, [](WineBarBonusView* view) { EXPECT_TRUE(view->spinButton()->isEnabled()); });
}

// The outer wheel is scripted to segment 7 and the inner to 12. Their durations then differ by at
// least 0.1125 x (12.1 - 7.9), about 0.47 s, so the outer wheel stops first and the end can be
// checked while the inner one still turns.
TEST_F(ThreadedWineBarBonusTest, BothWheelsTurnAtOnceInOppositeWaysAndTheFirstStopEndsTheRound) {
    open(wheels(500, -3, 7, 12), 1500);
    const double gold = serverGold();
    const std::size_t before = clicks();
    WineBarBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(view->spinButton()->getDisabledImage()->getGLProgram(), GraphicsUtil::getGrayShader());
    EXPECT_EQ(view->plate(0)->label(7)->getString(), "500");
    EXPECT_EQ(view->plate(1)->label(12)->getString(), "x3");
    // The inner labels run clockwise from the top, the outer ones counter-clockwise.
    EXPECT_GT(bearing(view->plate(1), 1), 0);
    EXPECT_LT(bearing(view->plate(0), 1), 0);

    // The resting point within the segment is random, so a fixed seed makes the run repeatable.
    RandomUtil::seed(77);
    // Drops the sounds logged so far, so that the exact counts at the end cover this turn alone.
    engine::AudioLog::take();
    t::tapNode(view->spinButton());
    EXPECT_FALSE(view->spinButton()->isEnabled());
    EXPECT_TRUE(wheel(view, 0)->isTurning());
    EXPECT_TRUE(wheel(view, 1)->isTurning());
    EXPECT_EQ(wheel(view, 0)->getDirection(), 1);
    EXPECT_EQ(wheel(view, 1)->getDirection(), -1);
    const int index[] = {7, 12};
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        const float at = view->stopAt(w);
        // Stops are measured in segments. Segment 7 means a rest from 7.1 up to 7.9, which keeps
        // the pointer clear of the borders on either side.
        EXPECT_GE(at, index[w] + 0.1f);
        EXPECT_LT(at, index[w] + 0.9f);
        // The time is proportional to the way, 0.1125 s per segment: the 9 s are the 80 segments
        // of four full turns, and a stop at 7.5 adds about 0.84 s.
        EXPECT_NEAR(wheel(view, w)->getDuration(), 9 + 0.1125 * at, 1e-4);
    }
    t::stepFrames(1);
    // peek leaves the log in place, so the final count still includes everything from the start of
    // the turn.
    EXPECT_EQ(plays(engine::AudioLog::peek(), kRun), 0) << "no click at the start";
    const float span = wheel(view, 0)->getSpan();
    t::tapNode(view->spinButton());
    EXPECT_FLOAT_EQ(wheel(view, 0)->getSpan(), span) << "a second tap does nothing";

    ASSERT_TRUE(stepFor([&] { return view->isEnded(); }, 12.0));
    // Exactly one wheel is still turning, which shows that the first stop ends the round and not
    // the last.
    EXPECT_NE(wheel(view, 0)->isTurning(), wheel(view, 1)->isTurning());
    EXPECT_EQ(view->scoreLabel()->getString(), "500 x 3");
    t::stepSeconds(0.75);
    EXPECT_EQ(clicks(), before) << "the end waits 0.8 s after the first stop";
    ASSERT_TRUE(stepFor([&] { return !turning(view); }, 3.0));
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        // The index keeps counting over the full turns, so four turns of 20 segments are taken off
        // before it is compared with the stop.
        EXPECT_NEAR(wheel(view, w)->getIndex() - 80, view->stopAt(w), 1e-3);
        // A segment spans 18 degrees, so less than 9 on either side keeps the scripted one under
        // the pointer.
        EXPECT_LT(std::abs(bearing(view->plate(w), index[w])), 9.0) << "the scripted segment is under its pointer";
    }
    const std::vector<std::string> log = engine::AudioLog::take();
    // Two wheels stop, but the stop sound is played once.
    EXPECT_EQ(plays(log, kStop), 1);
    // A click belongs to each segment border passed, counted from 0.05 before it. A wheel resting
    // at 87.5 has clicked 87 times, and as rests end below .9, the 0.05 never adds a click for a
    // border not yet reached.
    const auto passages = [](float at) { return static_cast<int>(std::floor(at + 0.05f)); };
    EXPECT_EQ(plays(log, kRun), passages(wheel(view, 0)->getIndex()) + passages(wheel(view, 1)->getIndex()));
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
              gamecmd::describe(gamecmd::simpleRequest(7, "END", 0, 0, 0, 1500)));
    expectPaid(view, 1500, gold);
}

TEST_F(ThreadedWineBarBonusTest, EachWheelRestsInsideItsScriptedSegment) {
    struct Case {
        int i;
        int j;
    };
    // The first and last segments, in each pairing, are where an error of one would wrap round the
    // wheel; 11 and 4 stand for the middle.
    const std::vector<Case> cases{{0, 0}, {19, 19}, {0, 19}, {19, 0}, {11, 4}};
    RandomUtil::seed(2027);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "i " << c.i << " j " << c.j);
        open(wheels(500, -3, c.i, c.j), 1500);
        WineBarBonusView* view = start();
        ASSERT_NE(view, nullptr);
        t::tapNode(view->spinButton());
        const int index[] = {c.i, c.j};
        for (int w = 0; w < 2; ++w) {
            const float at = view->stopAt(w);
            EXPECT_GE(at, index[w] + 0.1f);
            EXPECT_LT(at, index[w] + 0.9f);
            EXPECT_NEAR(wheel(view, w)->getDuration(), 9 + 0.1125 * at, 1e-4);
        }
        // The longest turn is to segment 19, below 9 + 0.1125 x 19.9, about 11.24 s, so 12 s are
        // enough.
        ASSERT_TRUE(stepFor([&] { return !turning(view); }, 12.0));
        for (int w = 0; w < 2; ++w) {
            EXPECT_NEAR(wheel(view, w)->getIndex() - 80, view->stopAt(w), 1e-3);
            EXPECT_LT(std::abs(bearing(view->plate(w), index[w])), 9.0) << "wheel " << w;
        }
        // The round's end has reached the server before the next one opens.
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedWineBarBonusTest, AMissingMultiplierStopsTheInnerWheelInItsLastSegmentAndPays) {
    struct Case {
        const char* name;
        Script script;
        const char* label;
        int segment[2];
    };
    // With the multiplier absent, the label still takes 3 from the result list while the inner
    // wheel rests in segment 19. In the second case 5 is on the wheel, but only negative values
    // count as multipliers, so the label shows 0.
    const std::vector<Case> cases{
        {"multiplier missing", wheels(500, -3, 4, -1), "500 x 3", {4, 19}},
        {"no coins, a positive multiplier", wheels(0, 5, 0, 19), "0 x 0", {0, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The total is static and would otherwise carry the previous case's win into this one.
        UserData::totalWin = 0;
        open(c.script, 700);
        const double gold = serverGold();
        WineBarBonusView* view = start();
        ASSERT_NE(view, nullptr);
        t::tapNode(view->spinButton());
        ASSERT_TRUE(stepFor([&] { return !turning(view); }, 14.0));
        EXPECT_EQ(view->scoreLabel()->getString(), c.label);
        for (int w = 0; w < 2; ++w) {
            EXPECT_LT(std::abs(bearing(view->plate(w), c.segment[w])), 9.0) << "wheel " << w;
        }
        // The payment is the 700 of the round in both cases, whatever product the label shows.
        expectPaid(view, 700, gold);
    }
}

}  // namespace
