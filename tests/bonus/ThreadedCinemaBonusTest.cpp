// The cinema's two prize wheels against the test server: the script check, where each wheel stops
// and when, which one ends the round, its clicks and the end exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bonus/cinema/CinemaBonusPlateNode.h"
#include "bonus/cinema/CinemaBonusView.h"
#include "bonus/over/CinemaBonusOver.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/widgets/ITurnplate.h"
#include "platform/audio/AudioLog.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/TextureCache.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

constexpr const char* kClick = "game/02SRC/music/plate_turn.mp3";

// [c, m], then the two wheels with c at segment i and m at segment j (absent for -1).
Script wheels(std::int32_t c, std::int32_t m, int i, int j) {
    // The filler values contain none of the results the tests ask for, so c and m stand at the
    // chosen segments alone. For example wheels(500, -3, 2, 2) gives the coins 100, 200, 500, 400,
    // 600, 700 and the multipliers -1, -2, -3, -5, -6, -7.
    std::vector<std::int32_t> coins{100, 200, 300, 400, 600, 700};
    std::vector<std::int32_t> times{-1, -2, -4, -5, -6, -7};
    if (i >= 0) coins[static_cast<std::size_t>(i)] = c;
    if (j >= 0) times[static_cast<std::size_t>(j)] = m;
    return {{c, m}, coins, times};
}

// Passages of a segment's 0.95 mark between two positions.
int passages(float from, float to) {
    // Adding 0.05 moves each 0.95 mark onto a whole number, so the difference of the floors counts
    // the marks passed. From 0 to 26.5 there are 26, and from 0 to 26.96 there are 27.
    return static_cast<int>(std::floor(to + 0.05f)) - static_cast<int>(std::floor(from + 0.05f));
}

class ThreadedCinemaBonusTest : public lvtest::VenueRoundFixture<CinemaBonusView> {
protected:
    ITurnplate* wheel(CinemaBonusView* view, int i) { return view->plate(i)->plate(); }
};

TEST_F(ThreadedCinemaBonusTest, ShortScriptsAreRefusedAndLongerOnesPlay) {
    const Script good = wheels(500, -3, 2, 2);
    // A null reason marks a script that must play. The last case shows that the lengths are
    // minimums: extra values and a fourth list are accepted, even with the 500 standing seventh,
    // behind the six segments of the wheel.
    const std::vector<ScriptCase> cases{
        {"no lists", {}, "it holds 0 lists, not at least 3"},
        {"two lists", {good[0], good[1]}, "it holds 2 lists, not at least 3"},
        {"one result value", {{500}, good[1], good[2]}, "list 0 holds 1 values, not at least 2"},
        {"five coin values", {good[0], {500, 1, 2, 3, 4}, good[2]}, "list 1 holds 5 values, not at least 6"},
        {"five multipliers", {good[0], good[1], {-3, -1, -2, -4, -5}}, "list 2 holds 5 values, not at least 6"},
        {"longer lists", {{500, -3, 9}, {1, 2, 3, 4, 5, 6, 500}, {-3, -1, -2, -4, -5, -6, -7}, {1}}, nullptr},
    };
    expectRefusedOrPlays(cases, 1500, [](CinemaBonusView* view) { EXPECT_TRUE(view->spinButton()->isEnabled()); });
}

TEST_F(ThreadedCinemaBonusTest, TheExampleStopsBothWheelsOnTheirThirdSegmentAndPaysTheServersWin) {
    // The label will read 500 x 3, which is 1500, while the server's win is 1234. The request and
    // the pay-out must follow the server's number.
    open(wheels(500, -3, 2, 2), 1234);
    const double gold = serverGold();
    const std::size_t before = clicks();
    CinemaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(CinemaBonusView::runPlate, 0);
    EXPECT_EQ(view->plate(0)->label(2)->getString(), "500");
    EXPECT_EQ(view->plate(1)->label(2)->getString(), "x3");
    EXPECT_EQ(view->scoreLabel()->getString(), "");

    // The frame has not risen yet: the tap counts all the same.
    EXPECT_GT(view->frame()->getNumberOfRunningActions(), 0u);
    EXPECT_LT(view->frame()->getPositionY(), ScreenAdapter::center(-25, -194).y - 100);
    t::tapNode(view->spinButton());
    EXPECT_FALSE(view->spinButton()->isEnabled());
    EXPECT_TRUE(wheel(view, 0)->isTurning());
    EXPECT_FALSE(wheel(view, 1)->isTurning());
    // runPlate counts the wheels in motion: 1 after the tap, 2 once the right wheel has started as
    // well, and 0 again when both rest.
    EXPECT_EQ(CinemaBonusView::runPlate, 1);
    EXPECT_EQ(view->coins(), 500);
    EXPECT_EQ(view->multiplier(), 3);
    t::stepSeconds(0.5);
    EXPECT_TRUE(wheel(view, 1)->isTurning());
    EXPECT_EQ(CinemaBonusView::runPlate, 2);

    // A second tap changes nothing.
    const float span = wheel(view, 0)->getSpan();
    t::tapNode(view->spinButton());
    // An unchanged span shows that the second tap did not set up a new turn for the wheel that is
    // already moving.
    EXPECT_FLOAT_EQ(wheel(view, 0)->getSpan(), span);

    ASSERT_TRUE(stepFor([&] { return view->isEnded(); }, 10.0));
    EXPECT_EQ(view->scoreLabel()->getString(), "500 x 3");
    t::stepSeconds(0.75);
    EXPECT_EQ(clicks(), before) << "the end waits 0.8 s after the first stop";
    // Both wheels aim at the same segment, so the left one, which starts earlier, stops first and
    // ends the round while the right one is still turning. It needs a moment more before the count
    // can be 0.
    ASSERT_TRUE(stepFor([&] { return !wheel(view, 1)->isTurning(); }, 2.0));
    EXPECT_EQ(CinemaBonusView::runPlate, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Six segments take 60 degrees each, so a bearing of less than 30 degrees from the pointer
        // means that the pointer is inside this segment.
        EXPECT_LT(std::abs(bearing(view->plate(i), 2)), 30.0) << "the third segment is under the pointer";
    }
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
              gamecmd::describe(gamecmd::simpleRequest(2, "END", 0, 0, 0, 1234)));
    expectPaid(view, 1234, gold);
    // The pictures the board loaded by path went with the round.
    for (const char* file : {"bonus/bonus2bg.png", "bonus/bg_light.png", "bonus/spin_up.png", "bonus/spin_down.png",
                             "bonus/plate.png", "bonus/plate_pointer.png"}) {
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(std::string("game/02SRC/") + file), nullptr) << file;
    }
}

TEST_F(ThreadedCinemaBonusTest, TheBoardTakesItsPicturesFromTheCurrentVenuesFolder) {
    open(wheels(500, -3, 2, 2), 1500);
    CinemaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    // The folder is read from the venue's own table, so the test compares the board with the table
    // and not with a fixed path.
    const std::string dir = SceneType::getType(2)->sourceTable->resourceDir;
    EXPECT_EQ(view->resourceDir(), dir);
    EXPECT_EQ(view->plate(0)->resourceDir(), dir);
    const auto& textures = view->getData().textures;
    for (const char* file : {"bonus/bonus2bg.png", "bonus/plate.png", "bonus/plate_pointer.png"}) {
        EXPECT_NE(std::find(textures.begin(), textures.end(), dir + file), textures.end()) << file;
        EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(dir + file), nullptr) << file;
    }
}

TEST_F(ThreadedCinemaBonusTest, EachWheelRestsInsideItsSegmentAndTheSecondEndsTheRoundWhenTwoAhead) {
    struct Case {
        int i;
        int j;
    };
    // The pairs cover a left wheel far ahead, one behind, and the close pair {3, 1}, where the
    // drawn fractions decide which wheel stops first. An index of -1 means that the value is not
    // on the wheel.
    const std::vector<Case> cases{{0, 0}, {5, 0}, {2, 3}, {4, 1}, {3, 1}, {0, 5}, {-1, 2}, {1, -1}};
    RandomUtil::seed(2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "i " << c.i << " j " << c.j);
        open(wheels(500, -3, c.i, c.j), 800);
        CinemaBonusView* view = start();
        ASSERT_NE(view, nullptr);
        engine::AudioLog::take();
        t::tapNode(view->spinButton());
        t::stepFrames(1);
        // This count uses peek(), so the entries stay in the log for the full count of clicks at
        // the end of the case.
        EXPECT_EQ(plays(engine::AudioLog::peek(), kClick), 0) << "no click at the start";
        t::stepSeconds(0.5);
        const int index[] = {c.i, c.j};
        for (int w = 0; w < 2; ++w) {
            const float at = view->stopAt(w);
            EXPECT_GE(at, index[w] + 0.1f);
            EXPECT_LT(at, index[w] + 0.9f);
            // Each segment adds a quarter of a second to a base of 6 s: a stop at 2.5 takes 6.625
            // s.
            EXPECT_NEAR(wheel(view, w)->getDuration(), 6 + 0.25 * at, 1e-4);
        }
        // The right wheel starts about half a second after the left. At 0.25 s a segment, the left
        // one loses that lead when its stop lies two segments further. For {5, 0} the difference
        // is above 4, so the right wheel stops first; for {2, 3} it is negative.
        const bool secondFirst = view->stopAt(0) - view->stopAt(1) >= 2;
        // Step to the first stop, noting where the right wheel was when the left one stopped.
        float rightAtLeftStop = -1;
        while (!view->isEnded()) {
            // The left wheel turns first in a frame: the right one's move in that frame is alone.
            const float before = wheel(view, 1)->getIndex();
            t::stepFrames(1);
            if (rightAtLeftStop < 0 && !wheel(view, 0)->isTurning()) rightAtLeftStop = before;
        }
        EXPECT_EQ(wheel(view, 1)->isTurning(), !secondFirst) << "the wheel that stops first ends the round";
        ASSERT_TRUE(stepFor([&] { return !wheel(view, 0)->isTurning() && !wheel(view, 1)->isTurning(); }, 5.0));
        // Still -1 means that the round had ended before the left wheel stopped. The right wheel
        // was at rest by then, so taking its final index makes its share of the clicks below zero.
        if (rightAtLeftStop < 0) rightAtLeftStop = wheel(view, 1)->getIndex();
        for (int w = 0; w < 2; ++w) {
            // The index keeps counting through the four whole turns, 4 * 6 = 24 segments, which
            // are taken off to compare it with the stop. A missing value stops between -0.9 and
            // -0.1, which lies in the last segment.
            EXPECT_NEAR(wheel(view, w)->getIndex() - 24, view->stopAt(w), 1e-3);
        }
        // The left wheel clicks at every passage; the right one only once it turns alone.
        const float left = wheel(view, 0)->getIndex();
        const float right = wheel(view, 1)->getIndex();
        EXPECT_EQ(plays(engine::AudioLog::take(), kClick), passages(0, left) + passages(rightAtLeftStop, right));
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedCinemaBonusTest, OddValuesStopInTheLastSegmentOrReadAsNoneAndStillPay) {
    struct Case {
        const char* name;
        Script script;
        const char* label;
        int segment[2];  // under each pointer
    };
    // A result that is not on its wheel sends that wheel to the last segment, 5, while the label
    // still shows the result itself. A multiplier of 2 is found at segment 4 and stops there, but
    // reads as 0 because multipliers are written as negative numbers.
    const std::vector<Case> cases{
        {"coins missing", wheels(500, -3, -1, 1), "500 x 3", {5, 1}},
        {"multiplier missing", wheels(500, -3, 3, -1), "500 x 3", {3, 5}},
        {"no coins", wheels(0, -3, 0, 0), "0 x 3", {0, 0}},
        {"a positive multiplier", wheels(500, 2, 4, 4), "500 x 0", {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::totalWin = 0;
        open(c.script, 900);
        const double gold = serverGold();
        CinemaBonusView* view = start();
        ASSERT_NE(view, nullptr);
        t::tapNode(view->spinButton());
        ASSERT_TRUE(stepFor([&] { return !wheel(view, 0)->isTurning() && !wheel(view, 1)->isTurning(); }, 12.0));
        EXPECT_EQ(view->scoreLabel()->getString(), c.label);
        for (int w = 0; w < 2; ++w) {
            EXPECT_LT(std::abs(bearing(view->plate(w), c.segment[w])), 30.0) << "wheel " << w;
        }
        // Neither "0 x 3" nor "500 x 0" changes the pay-out: the player gets the 900 that the
        // server holds.
        expectPaid(view, 900, gold);
    }
}

}  // namespace
