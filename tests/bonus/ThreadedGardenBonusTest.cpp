// The garden watering game against the test server: its script check, the five waterings and what
// they show, the pauses between them and the end exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/garden/GardenBonusView.h"
#include "bonus/over/GardenBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

// Builds a two-list script: list 0 is fixed, and list 1 is the given values padded with 7 up to
// nine entries. values({100, -2}) gives {{1, 2, 3}, {100, -2, 7, 7, 7, 7, 7, 7, 7}}, and
// values({})[1] is nine sevens. Longer input is neither cut nor padded.
Script values(std::vector<std::int32_t> first) {
    while (first.size() < 9) first.push_back(7);
    return {{1, 2, 3}, first};
}

class ThreadedGardenBonusTest : public lvtest::VenueRoundFixture<GardenBonusView> {
protected:
    // Waters a pot and waits for the flower, so the next tap counts.
    void water(GardenBonusView* view, int pot) {
        t::tapNode(view->pot(pot));
        // The score label changes between 1.9 and 2.05 s after a tap, so this wait lets callers
        // read the new score as well as tap again.
        t::stepSeconds(2.05);
    }
};

TEST_F(ThreadedGardenBonusTest, ScriptsOfAnotherShapeAreRefusedAndTheOthersPlay) {
    // The last field is the refusal text the case must produce, and nullptr marks a script that
    // must play. Each refused case breaks one rule: "three lists" carries a full list of nine, so
    // only the number of lists is wrong.
    const std::vector<ScriptCase> cases{
        {"list 1 of 8 values", {{1}, {5, 5, 5, 5, 5, 5, 5, 5}}, "list 1 holds 8 values, not 9"},
        {"three lists", {{1}, values({})[1], {3}}, "it holds 3 lists, not 2"},
        {"one list", {values({})[1]}, "it holds 1 lists, not 2"},
        {"no lists", {}, "it holds 0 lists, not 2"},
        {"nine values and an empty list 0", {{}, values({})[1]}, nullptr},
        {"nine values", values({100, -2}), nullptr},
    };
    expectRefusedOrPlays(cases, 600, expectOverTheMachine);
}

TEST_F(ThreadedGardenBonusTest, FiveWateringsShowTheScriptInTapOrderAndPayTheServersWin) {
    // The sixth entry, 9999, lies beyond the five waterings and would show up in a label if one
    // entry too many were read. The win matches the script: (100 + 50) x 2 x 3 = 900.
    open(values({100, -2, 50, -3, 0, 9999}), 900);
    const double gold = serverGold();
    const std::size_t before = clicks();
    GardenBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    for (int i = 0; i < GardenBonusView::kPots; ++i) {
        EXPECT_EQ(view->pot(i)->getLocalZOrder(), i);
        EXPECT_EQ(view->pot(i)->getContentSize().width, 150);
    }

    // The entry read depends on the order of waterings, not on the pot.
    const int pots[] = {8, 0, 4, 2, 6};
    // A positive entry adds to the total and an entry of -n multiplies the multiplier by n, so -2
    // and then -3 give x6. The closing 0 shows on its pot but changes neither part, which is why
    // the last two labels are equal.
    const char* shown[] = {"100", "x2", "50", "x3", "0"};
    const char* labels[] = {"100", "100x2", "150x2", "150x6", "150x6"};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        engine::MenuItem* pot = view->pot(pots[k]);
        t::tapNode(pot);
        EXPECT_FALSE(pot->isEnabled());
        ASSERT_NE(GardenBonusView::valueLabel(pot), nullptr);
        EXPECT_EQ(GardenBonusView::valueLabel(pot)->getString(), shown[k]);
        EXPECT_FALSE(view->smallCan(4 - k)->isVisible()) << "the rightmost can goes first";
        // The cans go from index 4 down to 0, so the fifth watering has no next can to look at.
        if (k < 4) {
            EXPECT_TRUE(view->smallCan(3 - k)->isVisible());
        }
        t::stepSeconds(1.9);
        // The fifth watering is left out because its 0 keeps "150x6", so the label already holds
        // the expected text before the flower.
        if (k < 4) {
            EXPECT_NE(view->scoreLabel()->getString(), labels[k]) << "the label waits for the flower";
        }
        t::stepSeconds(0.15);
        EXPECT_EQ(view->scoreLabel()->getString(), labels[k]);
    }
    EXPECT_TRUE(view->isLocked());
    EXPECT_EQ(view->multiplier(), 6);
    // gameover follows the fifth watering by 3 s (2.05 s have passed).
    t::stepSeconds(0.85);
    // By now 2.05 + 0.85 = 2.9 s have passed since the fifth tap, just short of the 3 s, so no end
    // request may have gone out.
    EXPECT_EQ(clicks(), before);
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    const gamecmd::dao::SimpleRequest click = lastRecord("bonus/click");
    EXPECT_EQ(gamecmd::describe(click), gamecmd::describe(gamecmd::simpleRequest(14, "END", 0, 0, 0, 900)));
    expectPaid(view, 900, gold);
}

TEST_F(ThreadedGardenBonusTest, ALargeTotalIsShownWithSeparatorsBeforeItsMultiplier) {
    open(values({1500, -2, 0, 0, 0}), 3000);
    GardenBonusView* view = start();
    ASSERT_NE(view, nullptr);
    water(view, 3);
    EXPECT_EQ(view->scoreLabel()->getString(), "1,500");
    water(view, 5);
    EXPECT_EQ(view->scoreLabel()->getString(), "1,500x2");
}

TEST_F(ThreadedGardenBonusTest, ATapDuringAWateringIsIgnoredAndLeavesThePotForLater) {
    open(values({10, 20, 30, 40, 50}), 150);
    GardenBonusView* view = start();
    ASSERT_NE(view, nullptr);
    t::tapNode(view->pot(0));
    EXPECT_FALSE(view->isReady());
    t::stepSeconds(1.0);
    t::tapNode(view->pot(1));
    EXPECT_TRUE(view->pot(1)->isEnabled()) << "not used up";
    EXPECT_EQ(GardenBonusView::valueLabel(view->pot(1)), nullptr);
    // The ignored tap must use up neither a script entry nor a can: with one watering done, can 4
    // is gone and can 3 still stands.
    EXPECT_EQ(view->waterings(), 1);
    EXPECT_TRUE(view->smallCan(3)->isVisible());
    // The flower sound makes the pots ready again, 1.5 s after the tap.
    t::stepSeconds(0.55);
    EXPECT_TRUE(view->isReady());
    t::tapNode(view->pot(1));
    ASSERT_NE(GardenBonusView::valueLabel(view->pot(1)), nullptr);
    EXPECT_EQ(GardenBonusView::valueLabel(view->pot(1))->getString(), "20") << "the second entry, not the third";
    // A watered pot takes no second watering.
    t::stepSeconds(2.05);
    t::tapNode(view->pot(1));
    EXPECT_EQ(view->waterings(), 2);
}

}  // namespace
