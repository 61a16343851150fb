// The black market box game against the test server: boxes opened in script order, the clocks and
// the timer, the ignored taps, the end exchange, the refused scripts and the test server's scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/blackmarket/BlackmarketBonusBox.h"
#include "bonus/blackmarket/BlackmarketBonusView.h"
#include "bonus/over/BlackmarketBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = BlackmarketBonusView;
constexpr int kVenue = 15;

// The first list holds the kinds and the second the values, both read by the number of boxes
// opened so far. Kind 1 adds its value, kind 2 multiplies, and 0 or below is a clock, which also
// adds its value. The total runs 500, then x3, then 600 at the first clock, 1,400, 1,600 at the
// second and 1,900 at the third, so the last six entries are never reached.
const Script kExample{{1, 2, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1}, {500, 3, 100, 800, 200, 300, 9, 9, 9, 9, 9, 9}};

class ThreadedBlackmarketBonusTest : public lvtest::ShopBonusFixture {
protected:
    // The game over the machine, stepped until the curtain has gone (or the game did).
    View* start(const Script& script, std::int32_t toWin) {
        // Box 11 is the last of the twelve, so this condition asks for the far end of the grid and
        // not merely for a view.
        return startIn<View>(kVenue, script, toWin, [](View* v) { return v->box(11) != nullptr; });
    }
};

// The amount 2345 is chosen to differ from what the boxes make, 1,900 x 3 = 5,700. The end
// exchange below can therefore only match if the round's own amount is reported and paid.
TEST_F(ThreadedBlackmarketBonusTest, TheExampleReadsItsLabelsTurnsThePointerAndExplodesAtTheThirdClock) {
    View* view = start(kExample, 2345);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    for (int i = 0; i < 12; ++i) {
        // Boxes are numbered row by row, four to a row, and rows go downwards. Box 7 is column 3
        // of row 1, at 306 + 519 = 825 and 548 - 140 = 408; i / 4 has to stay an integer division
        // for this.
        EXPECT_EQ(view->box(i)->getPosition(), engine::Vec2(306.0f + 173.0f * (i % 4), 548.0f - 140.0f * (i / 4))) << i;
    }
    // The pointer starts at 90 and gains 90 per clock, which gives the 180, 270 and 360 in the
    // steps below.
    EXPECT_FLOAT_EQ(view->pointer()->getRotation(), 90);
    struct Step {
        int box;
        std::string label;
        float pointer;  // after the box's wait
        bool clock;
    };
    // Any box takes the next entry: the player's order only changes where it shows.
    const std::vector<Step> steps{
        {7, "500", 90, false},    {2, "500x3", 90, false},  {11, "600x3", 180, true},
        {0, "1,400x3", 180, false}, {5, "1,600x3", 270, true}, {9, "1,900x3", 360, true},
    };
    for (std::size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE(n);
        const Step& s = steps[n];
        BlackmarketBonusBox* box = view->box(s.box);
        EXPECT_FALSE(box->isOpen());
        t::tapNode(box);
        t::stepFrames(1);
        EXPECT_TRUE(box->isOpen());
        EXPECT_FALSE(view->isReady());
        EXPECT_EQ(box->money()->isVisible(), !s.clock) << "a clock shows no money";
        EXPECT_EQ(view->flyingClock()->isVisible(), s.clock);
        if (s.clock) {
            // The clock reaches the timer before the pointer turns.
            t::stepSeconds(1.55);
            EXPECT_FALSE(view->flyingClock()->isVisible());
            EXPECT_EQ(view->flyingClock()->getPosition(), View::timerPos);
            EXPECT_TRUE(view->timerMask()->isVisible());
            // The turn has begun at most recently, so the angle may lie up to 45 either side of
            // where it started: 45 to 135 for the first clock. The exact angle is checked after
            // another half second.
            EXPECT_NEAR(view->pointer()->getRotation(), s.pointer - 90, 45) << "turning";
            t::stepSeconds(0.5);
            EXPECT_FALSE(view->timerMask()->isVisible());
        } else {
            t::stepSeconds(1.05);
        }
        EXPECT_TRUE(box->label()->isVisible());
        EXPECT_EQ(view->scoreLabel()->getString(), s.label);
        EXPECT_NEAR(view->pointer()->getRotation(), s.pointer, 0.01);
        // The last step is left out because the third clock locks the game and shows the
        // explosion, which is checked after the loop.
        if (n + 1 < steps.size()) {
            EXPECT_TRUE(view->isReady());
            EXPECT_FALSE(view->explosion()->isVisible());
        }
    }
    // The multiplier is kept apart from the score: 500 + 100 + 800 + 200 + 300 = 1,900, with the 3
    // held beside it.
    EXPECT_EQ(view->score(), 1900);
    EXPECT_EQ(view->multiplier(), 3);
    EXPECT_TRUE(view->isLocked());
    EXPECT_TRUE(view->explosion()->isVisible());
    EXPECT_TRUE(view->dimMask()->isVisible());
    EXPECT_FALSE(view->gameoverPicture()->isVisible());
    t::stepSeconds(1.0);
    EXPECT_TRUE(view->gameoverPicture()->isVisible()) << "1 s after the explosion";
    EXPECT_EQ(clicks(), clicksBefore);
    // A tap after the third clock does nothing.
    t::tapNode(view->box(1));
    t::stepFrames(1);
    EXPECT_FALSE(view->box(1)->isOpen());
    // A failed ASSERT inside a helper only leaves that helper. The wrapper makes it end this test
    // as well, before the later checks run on a round that went wrong.
    ASSERT_NO_FATAL_FAILURE(expectEndClick(kVenue, 2345));
    int closed = 0;
    for (int i = 0; i < 12; ++i) closed += !view->box(i)->isOpen();
    EXPECT_EQ(closed, 6) << "the boxes not opened stay closed";
    expectDialogThenPaid(view, 2345, "2,345");
}

TEST_F(ThreadedBlackmarketBonusTest, ATapWhileABoxOpensIsIgnoredAndLeavesItsBoxClosed) {
    struct Case {
        const char* name;
        std::int32_t firstKind;
        double busy;  // how long the first box keeps the others waiting
    };
    for (const Case& c : {Case{"money", 1, 1.0}, Case{"multiplier", 2, 1.0}, Case{"clock", 0, 2.0}}) {
        SCOPED_TRACE(c.name);
        Script script = kExample;
        // Only the kind of the first entry changes; its value stays 500. The second entry is held
        // at a multiplier, so the second box behaves alike in all three cases.
        script[0][0] = c.firstKind;
        script[1][0] = 2;
        View* view = start(script, 300);
        ASSERT_NE(view, nullptr);
        t::tapNode(view->box(0));
        t::stepFrames(1);
        // The early tap comes just inside the wait and the second just past it: about 0.9 s and
        // 1.05 s for money, 1.9 s and 2.05 s for a clock.
        t::stepSeconds(c.busy - 0.1);
        t::tapNode(view->box(1));
        t::stepFrames(1);
        EXPECT_FALSE(view->box(1)->isOpen());
        EXPECT_TRUE(view->box(1)->isEnabled()) << "the box stays usable";
        // An ignored tap must not use up a script entry either, or the next box would show the
        // wrong prize.
        EXPECT_EQ(view->boxesOpened(), 1);
        t::stepSeconds(0.15);
        t::tapNode(view->box(1));
        t::stepFrames(1);
        EXPECT_TRUE(view->box(1)->isOpen());
        EXPECT_EQ(view->boxesOpened(), 2);
        view->returnGame();
        t::stepSeconds(1);
    }
}

TEST_F(ThreadedBlackmarketBonusTest, ScriptsOfAnotherShapeOrWithoutAThirdClockAreRefusedAtBuild) {
    const std::vector<std::int32_t> values(12, 10);
    const std::vector<std::int32_t> eleven(11, 10);
    // The flag at the end of each case tells whether the script should play. The last case has its
    // three clocks at -1, -5 and 0, so it would be refused if clocks were counted by comparing
    // with 0 alone.
    const std::vector<ScriptCase> cases{
        {"eleven kinds", {{1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, values}, false},
        {"eleven values", {kExample[0], eleven}, false},
        {"thirteen values", {kExample[0], {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}}, false},
        {"three lists", {kExample[0], values, values}, false},
        {"one list", {kExample[0]}, false},
        {"two clocks", {{1, 0, 1, 1, 0, 2, 1, 1, 1, 1, 1, 1}, values}, false},
        {"no clocks", {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, values}, false},
        {"negative kinds are clocks too", {{1, -1, 1, -5, 1, 0, 1, 1, 1, 1, 1, 1}, values}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); });
}

TEST_F(ThreadedBlackmarketBonusTest, TheRoundsFilesLeaveTheCachesWithTheGame) {
    expectFilesLeaveWithTheGame<View>(
        [this](const Script& script, std::int32_t toWin) { return start(script, toWin); }, kExample, [](View*) {},
        kExample, 5, [](View* view) {
            // The example's first entry is money, so 1.1 s outlasts the box's opening.
            t::tapNode(view->box(0));
            t::stepSeconds(1.1);
        });
}

TEST_F(ThreadedBlackmarketBonusTest, TheServersScriptsFitAndTheirOpenedBoxesMakeTheWin) {
    testserver::SpinEngine engine(41);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::int32_t toWin = static_cast<std::int32_t>(600 + 41 * round);
        const Script script = engine.blackmarketScript(toWin);
        // The message after << is evaluated only when the assertion fails, so the optional is
        // dereferenced only when it holds a reason.
        ASSERT_FALSE(View::checkScript(script).has_value()) << *View::checkScript(script);
        long long score = 0;
        long long multiplier = 1;
        int clocks = 0;
        // Reading stops after the third clock, as the game does, so later entries may hold
        // anything without touching the sum.
        for (std::size_t k = 0; k < 12 && clocks < 3; ++k) {
            const std::int32_t kind = script[0][k];
            const std::int32_t v = script[1][k];
            if (kind == 2) {
                multiplier *= v;
            } else {
                score += v;
                clocks += kind <= 0;
            }
        }
        EXPECT_EQ(clocks, 3);
        // The product applies to the whole sum, including values drawn before a multiplier: 500,
        // x3, then 100 counts as 600 x 3.
        EXPECT_EQ(score * multiplier, toWin);
    }
}

}  // namespace
