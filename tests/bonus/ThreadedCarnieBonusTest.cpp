// The carnival ring game against the test server: its script check, the results the rings show in
// tap order, the misses that end it and the end exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/carnie/CarnieBonusView.h"
#include "bonus/over/CarnieBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

// Kinds and values, each padded to ten with coin rings of 1.
Script rings(std::vector<std::int32_t> kinds, std::vector<std::int32_t> values) {
    while (kinds.size() < 10) kinds.push_back(1);
    while (values.size() < 10) values.push_back(1);
    // The first list is the kinds, the second the values, read by the same index. For example {0,
    // -4} and {50, 25} become 0, -4 and eight 1s beside 50, 25 and eight 1s. A list already longer
    // than ten is passed on uncut.
    return {kinds, values};
}

using ThreadedCarnieBonusTest = lvtest::VenueRoundFixture<CarnieBonusView>;

// Each refused case breaks one thing, the length of one list or the number of lists, and takes the
// rest from `fit`, so the expected message can come only from that check. The last case has no
// message because it has to play.
TEST_F(ThreadedCarnieBonusTest, ScriptsOfAnotherShapeAreRefusedAndTheOthersPlay) {
    const Script fit = rings({}, {});
    const std::vector<ScriptCase> cases{
        {"nine kinds", {{1, 1, 1, 1, 1, 1, 1, 1, 1}, fit[1]}, "list 0 holds 9 values, not 10"},
        {"nine values", {fit[0], {1, 1, 1, 1, 1, 1, 1, 1, 1}}, "list 1 holds 9 values, not 10"},
        {"eleven values", {fit[0], {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, "list 1 holds 11 values, not 10"},
        {"three lists", {fit[0], fit[1], fit[1]}, "it holds 3 lists, not 2"},
        {"one list", {fit[0]}, "it holds 1 lists, not 2"},
        {"two lists of ten", fit, nullptr},
    };
    expectRefusedOrPlays(cases, 600, expectOverTheMachine);
}

TEST_F(ThreadedCarnieBonusTest, RingsShowTheScriptInTapOrderUntilTheSecondMiss) {
    // The total is (500 + 300) x 2 = 1600. The fifth result is the second miss, so the padding
    // rings are never reached.
    open(rings({1, 2, 0, 1, 0}, {500, 2, 0, 300, 0}), 1600);
    const double gold = serverGold();
    // The journal keeps counting, so the end exchange is found as one click more than this number.
    const std::size_t before = clicks();
    CarnieBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());

    // Whatever ring is tapped, the k-th tap reads the k-th result.
    const int order[] = {9, 0, 5, 2, 7};
    const char* marks[] = {"500", "x2", "0", "300", "0"};
    // The sum and the multiplier are kept apart: 500, then x2, then 300 more gives 800x2. A miss
    // worth 0 leaves the label as it was.
    const char* labels[] = {"500", "500x2", "500x2", "800x2", "800x2"};
    const bool signs[][2] = {{false, false}, {false, false}, {true, false}, {true, false}, {true, true}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        engine::MenuItem* ring = view->ring(order[k]);
        // The mark is on the ring as soon as it is tapped, while the score and the miss signs are
        // read only after 0.55 s.
        t::tapNode(ring);
        EXPECT_FALSE(ring->isEnabled());
        ASSERT_NE(CarnieBonusView::markLabel(ring), nullptr);
        EXPECT_EQ(CarnieBonusView::markLabel(ring)->getString(), marks[k]);
        t::stepSeconds(0.55);
        EXPECT_EQ(view->scoreLabel()->getString(), labels[k]);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(view->missSign(s)->isVisible(), signs[k][s]) << "sign " << s;
    }
    EXPECT_TRUE(view->isLocked());
    EXPECT_EQ(view->misses(), 2);

    // A tap after the end began does nothing.
    t::tapNode(view->ring(1));
    // Ring 1 is not in `order`, so it would be disabled and marked if the lock let the tap
    // through.
    EXPECT_TRUE(view->ring(1)->isEnabled());
    EXPECT_EQ(view->taps(), 5);
    EXPECT_EQ(CarnieBonusView::markLabel(view->ring(1)), nullptr);

    // The end word 1 s after the last tap, "bonus/click" 0.5 s after it.
    EXPECT_FALSE(view->endWord()->isVisible());
    // With the 0.55 s stepped after the last tap this makes 1.05 s, past the end word at 1 s but
    // short of the click at 1.5 s, which is why the count must still be unchanged.
    t::stepSeconds(0.5);
    EXPECT_TRUE(view->endWord()->isVisible());
    EXPECT_EQ(clicks(), before);
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
              gamecmd::describe(gamecmd::simpleRequest(12, "END", 0, 0, 0, 1600)));
    expectPaid(view, 1600, gold);
}

TEST_F(ThreadedCarnieBonusTest, TenHitsEndTheGameWithNoMissSign) {
    // The ring of kind 2 gives the x3 and adds nothing to the sum: 10 + 20 + 30 + 1000 + 1 = 1061,
    // and 1061 x 3 = 3183.
    open(rings({1, 1, 1, 2, 1, 1, 1, 1, 1, 1}, {10, 20, 30, 3, 1000, 0, 0, 0, 0, 1}), 3183);
    const double gold = serverGold();
    CarnieBonusView* view = start();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < CarnieBonusView::kRings; ++i) {
        // Checked before each tap, so the lock may come only with the tenth ring.
        EXPECT_FALSE(view->isLocked()) << i;
        t::tapNode(view->ring(i));
        // Shorter than the 0.55 s the first score check waits, so the rings are tapped in quick
        // succession; the label is read only after the longer step below.
        t::stepSeconds(0.1);
    }
    EXPECT_TRUE(view->isLocked());
    t::stepSeconds(0.5);
    EXPECT_EQ(view->scoreLabel()->getString(), "1,061x3");
    EXPECT_FALSE(view->missSign(0)->isVisible());
    EXPECT_FALSE(view->missSign(1)->isVisible());
    expectPaid(view, 3183, gold);
}

TEST_F(ThreadedCarnieBonusTest, AMissStillAddsItsValue) {
    // Both misses carry a value, 50 and then 25, so the label goes from 50 to 75. With no ring of
    // kind 2 tapped it shows no multiplier.
    open(rings({0, -4}, {50, 25}), 75);
    CarnieBonusView* view = start();
    ASSERT_NE(view, nullptr);
    t::tapNode(view->ring(3));
    t::stepSeconds(0.55);
    EXPECT_EQ(view->scoreLabel()->getString(), "50");
    EXPECT_EQ(view->misses(), 1);
    EXPECT_FALSE(view->isLocked());
    t::tapNode(view->ring(4));
    t::stepSeconds(0.55);
    EXPECT_EQ(view->scoreLabel()->getString(), "75") << "a kind below 0 is a miss too";
    EXPECT_TRUE(view->isLocked());
}

TEST_F(ThreadedCarnieBonusTest, RingsDriftWithTheirShadowsAboveTheWaterLine) {
    open(rings({}, {}), 10);
    CarnieBonusView* view = start();
    ASSERT_NE(view, nullptr);
    auto* stencil = view->water()->getStencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getPositionY(), 136);
    EXPECT_EQ(stencil->getContentSize().width, 1334);
    for (int i = 0; i < CarnieBonusView::kRings; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec2 home = CarnieBonusView::ringPos[static_cast<std::size_t>(i)];
        EXPECT_EQ(view->ring(i)->getLocalZOrder(), i);
        // Whatever its delay, a ring and its shadow keep 70 apart as they drift.
        const engine::Vec2 ring = view->ring(i)->getPosition();
        const engine::Vec2 shadow = view->shadow(i)->getPosition();
        EXPECT_FLOAT_EQ(ring.x, shadow.x);
        EXPECT_FLOAT_EQ(ring.y - shadow.y, 70);
        EXPECT_LE(ring.x, home.x);
        EXPECT_GE(ring.x, home.x - 10);
    }
}

}  // namespace
