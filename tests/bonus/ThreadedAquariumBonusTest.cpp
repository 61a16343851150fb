// The aquarium fish game against the test server: four shoals swim in, the tapped fish shows the
// shoal's prize and the others the prizes not taken, the score window rolls to the taken prizes, only
// the current shoal takes taps (also on a wide window), and the scripts it refuses or is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bonus/aquarium/AquariumBonusView.h"
#include "bonus/over/AquariumBonusOver.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/TextSprite.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = AquariumBonusView;
// Plays aquarium rounds from the opening curtain to the paid result, and checks the prize texts
// and the server's script maker without a view. List r of a script belongs to shoal r + 1: its
// first value goes to whichever fish is tapped, and the rest go to the other places in order.
// Whether the menu is enabled is the gate the tests watch: it closes at an accepted tap and opens
// when the next shoal has arrived. The total moves at the tap, while the score label takes a
// second to follow.
constexpr int kVenue = 10;

// The lists have 6, 5, 4 and 3 values for the 18 fish. Their first values make 100 + 250 + 50 +
// 1000 = 1400, and the others run from 1 to 14 without a repeat, so a prize shown at the wrong
// place is noticed.
const Script kExample{{100, 1, 2, 3, 4, 5}, {250, 6, 7, 8, 9}, {50, 10, 11, 12}, {1000, 13, 14}};

class ThreadedAquariumBonusTest : public lvtest::ShopBonusFixture {
protected:
    // The game over the machine, stepped until the curtain has gone (or the game did): stage 1's fish
    // are still swimming in.
    View* start(const Script& script, std::int32_t toWin) {
        // Fish 2 of shoal 4 has the highest place in the smallest shoal, so finding it shows that
        // the last shoal was built too.
        return startIn<View>(kVenue, script, toWin, [](View* v) { return v->fish(4, 2) != nullptr; });
    }
    static std::string textOf(engine::Node* node) {
        auto* label = dynamic_cast<TextSprite*>(node);
        return label ? label->getString() : "<none>";
    }
    // The table's places are measured from the middle of the background, while its children are
    // placed from its lower left corner, hence the added half size. Stages count from 1 and places
    // from 0.
    static engine::Vec2 placeOnBackground(View* view, int stage, int place) {
        const engine::Size size = view->background()->getContentSize();
        return View::stages[static_cast<std::size_t>(stage - 1)].places[static_cast<std::size_t>(place)] +
               engine::Vec2(size.width / 2, size.height / 2);
    }
    // A point of the fish's box that lies inside the window, if any does.
    static std::optional<engine::Vec2> visiblePoint(engine::MenuItem* item) {
        const engine::Size size = item->getContentSize();
        const engine::Vec2 low = item->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 high = item->convertToWorldSpace(engine::Vec2(size.width, size.height));
        const engine::Size win = ScreenAdapter::detail::s_win;
        // The box is cut to the window and the middle of what is left is used. In a window 1334
        // wide, a box from 1300 to 1400 is cut to 1300..1334 and tapped at 1317.
        const float x0 = std::max(low.x, 0.0f), x1 = std::min(high.x, win.width);
        const float y0 = std::max(low.y, 0.0f), y1 = std::min(high.y, win.height);
        // A strip thinner than 4 units counts as not visible, so the tap never lands right on an
        // edge.
        if (x1 - x0 < 4 || y1 - y0 < 4) return std::nullopt;
        return engine::Vec2((x0 + x1) / 2, (y0 + y1) / 2);
    }
};

TEST_F(ThreadedAquariumBonusTest, EachShoalShowsItsPrizesWhereTheFishSwamAndTheScoreRollsToTheTakenOnes) {
    View* view = start(kExample, 1400);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    // The game's scene lies on top of the machine's, which stays on the stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(view->stage(), 1);
    EXPECT_EQ(view->scoreLabel()->getString(), "");
    for (int stage = 1; stage <= 4; ++stage) {
        // Six, five, four and three fish for stages 1 to 4.
        const int count = 7 - stage;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(view->fish(stage, i)->getTag(), i);
            EXPECT_EQ(view->fish(stage, i)->getParent(), view->menu()) << "all 18 fish in the one menu";
        }
        if (stage > 1) {
            const View::Stage& look = View::stages[static_cast<std::size_t>(stage - 1)];
            // A waiting fish stands 1000 units behind its place, against its direction of travel:
            // with a direction of 1 that is 1000 to the left.
            EXPECT_EQ(view->fish(stage, 0)->getPosition(), look.places[0] - engine::Vec2(look.direction * 1000, 0))
                << "waits off stage";
        }
    }
    // Stage 1 takes its tap while it swims in.
    engine::MenuItem* tapped = view->fish(1, 2);
    // The fish must still be moving, or the test would say nothing about a tap during the swim.
    // Its position is read before the tap for the same reason.
    ASSERT_GT(tapped->getNumberOfRunningActions(), 0u);
    const engine::Vec2 tappedAt = tapped->getPosition();
    t::tapNode(tapped);
    t::stepFrames(1);
    auto* bubble = dynamic_cast<engine::Sprite*>(view->background()->getChildByName("bubble1"));
    ASSERT_NE(bubble, nullptr);
    // Adding the place on the background and taking the table's place away leaves half the
    // background's size, which turns the fish's own position into background coordinates.
    EXPECT_LT(bubble->getPosition().distance(tappedAt + placeOnBackground(view, 1, 2) - View::stages[0].places[2]), 0.01f)
        << "at the fish, where it swam";
    EXPECT_EQ(textOf(bubble->getChildByName("prize")), "100");
    // The total has the prize at once, although the score label is only beginning to roll.
    EXPECT_EQ(view->total(), 100);

    struct Stage {
        int place;
        std::vector<std::string> others;  // the prizes at the other places, in place order
        std::string score;
    };
    // The tapped place differs from stage to stage, and the scores are running sums: 100, 350,
    // 400, 1,400. With place 2 tapped in stage 1, the prizes 1 to 5 belong to places 0, 1, 3, 4
    // and 5.
    const std::vector<Stage> stages{
        {2, {"1", "2", "3", "4", "5"}, "100"},
        {0, {"6", "7", "8", "9"}, "350"},
        {3, {"10", "11", "12"}, "400"},
        {1, {"13", "14"}, "1,400"},
    };
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Stage& s = stages[static_cast<std::size_t>(n - 1)];
        if (n > 1) {
            // The next shoal swims in 3 s after the last tap; it takes no tap until it has arrived.
            EXPECT_FALSE(view->menu()->isEnabled());
            t::tapNode(view->fish(n, s.place));
            t::stepFrames(1);
            // A tap taken too early would have left a bubble behind.
            EXPECT_EQ(view->background()->getChildByName("bubble" + std::to_string(n)), nullptr);
            t::stepSeconds(1.0);
            EXPECT_TRUE(view->menu()->isEnabled());
            EXPECT_LT(view->fish(n, s.place)->getPosition().distance(
                          View::stages[static_cast<std::size_t>(n - 1)].places[static_cast<std::size_t>(s.place)]),
                      0.01f);
            t::tapNode(view->fish(n, s.place));
            t::stepFrames(1);
            ASSERT_NE(view->background()->getChildByName("bubble" + std::to_string(n)), nullptr);
            EXPECT_EQ(textOf(view->background()->getChildByName("bubble" + std::to_string(n))->getChildByName("prize")),
                      std::to_string(kExample[static_cast<std::size_t>(n - 1)][0]));
        }
        EXPECT_FALSE(view->menu()->isEnabled());
        // The first step ends inside the one-second roll and the second just past it, so together
        // they fix its length.
        t::stepSeconds(0.85);
        EXPECT_NE(view->scoreLabel()->getString(), s.score) << "still rolling";
        t::stepSeconds(0.2);
        EXPECT_EQ(view->scoreLabel()->getString(), s.score) << "a 1 s roll";
        // A second tap during the show does nothing, also once the first shoal has arrived.
        const int other = s.place == 0 ? 1 : 0;
        t::tapNode(view->fish(n, other));
        t::stepFrames(1);
        EXPECT_FALSE(view->menu()->isEnabled());
        // The other prizes are not out yet about 1.1 s after the tap. The next step, to about 1.6
        // s, brings them.
        EXPECT_EQ(view->background()->getChildByName("prize" + std::to_string(n) + "_" + std::to_string(other)), nullptr);
        t::stepSeconds(0.5);
        // Counts only the places that were not tapped, so it falls one behind i once the tapped
        // place is passed. In stage 2, with place 0 tapped, place 1 reads entry 0, which is "6".
        int j = 0;
        for (int i = 0; i < 7 - n; ++i) {
            if (i == s.place) continue;
            engine::Node* label = view->background()->getChildByName("prize" + std::to_string(n) + "_" + std::to_string(i));
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(textOf(label), s.others[static_cast<std::size_t>(j++)]) << i;
            EXPECT_EQ(label->getPosition(), placeOnBackground(view, n, i));
        }
        EXPECT_EQ(view->scoreLabel()->getString(), s.score) << "the second tap added nothing";
        // Brings the time since the tap to about 3.2 s, so the next pass starts with the new shoal
        // on its way but not yet arrived.
        t::stepSeconds(1.6);
    }
    EXPECT_EQ(view->total(), 1400);
    EXPECT_EQ(view->shownScore(), 1400);
    // The stage-4 fish have left to the right, the way they came in.
    EXPECT_GT(view->fish(4, 0)->getPosition().x, 500);
    expectEndPaid(kVenue, view, 1400, "1,400");
}

TEST_F(ThreadedAquariumBonusTest, OnAWideWindowTheFishOfOtherShoalsShowAtTheEdgesButTakeNoTap) {
    // The wider frame needs a new adaptation, and both must come before the game is built, since
    // it is laid out for the window it finds.
    engine::Director::getInstance()->getOpenGLView()->setFrameSize(1334, 640);
    ScreenAdapter::InitAdaptingResolution();
    ASSERT_FLOAT_EQ(ScreenAdapter::detail::s_win.width, 1334);
    View* view = start(kExample, 1400);
    ASSERT_NE(view, nullptr);
    t::stepSeconds(1.0);
    ASSERT_TRUE(view->menu()->isEnabled());
    // Waiting fish of later shoals at either edge and, in the last shoal, departed ones.
    struct Case {
        int stage;    // the shoal playing
        int other;    // the shoal of the fish tapped
        int place;
    };
    // The stages must not go down from case to case, because the round can only move forward.
    // Shoals 2 to 4 are tapped while they wait, shoals 1 to 3 after they have left.
    const std::vector<Case> cases{{1, 4, 2}, {1, 3, 0}, {1, 2, 2}, {4, 1, 2}, {4, 3, 3}, {4, 2, 0}};
    int playing = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " taps " + std::to_string(c.other) + "/" + std::to_string(c.place));
        while (playing < c.stage) {
            t::tapNode(view->fish(playing, 0));
            // Three seconds until the next shoal sets off and about one for its swim, so the menu
            // is open again afterwards.
            t::stepSeconds(4.1);
            ++playing;
        }
        ASSERT_EQ(view->stage(), c.stage);
        ASSERT_TRUE(view->menu()->isEnabled());
        // The middle of such a fish may lie outside the window, so the tap goes to a point that
        // can be seen.
        const std::optional<engine::Vec2> at = visiblePoint(view->fish(c.other, c.place));
        ASSERT_TRUE(at.has_value()) << "the fish shows on the wide window";
        const long long total = view->total();
        t::tap(*at);
        t::stepFrames(1);
        // An accepted tap would close the menu, raise the total and add a bubble. All three are
        // checked, so a tap accepted only in part fails as well.
        EXPECT_TRUE(view->menu()->isEnabled());
        EXPECT_EQ(view->total(), total);
        EXPECT_EQ(view->background()->getChildByName("bubble" + std::to_string(c.stage)), nullptr);
    }
    // The shoal's own fish still takes the tap.
    t::tapNode(view->fish(4, 1));
    t::stepFrames(1);
    EXPECT_NE(view->background()->getChildByName("bubble4"), nullptr);
    // The first value of each list counts whichever fish is tapped, so other places than in the
    // first test give the same 1400.
    EXPECT_EQ(view->total(), 100 + 250 + 50 + 1000);
    // Leaves the round without waiting for the last show, then gives the scene change time to
    // finish.
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedAquariumBonusTest, ScriptsShorterThanTheShoalsAreRefusedAtBuild) {
    // A refused case is too short in one respect and otherwise valid, so nothing else can explain
    // the refusal. The last case shows that surplus prizes and a fifth list do no harm.
    const std::vector<ScriptCase> cases{
        {"no lists", {}, false},
        {"three lists", {kExample[0], kExample[1], kExample[2]}, false},
        {"five prizes for six fish", {{100, 1, 2, 3, 4}, kExample[1], kExample[2], kExample[3]}, false},
        {"four prizes for five fish", {kExample[0], {250, 6, 7, 8}, kExample[2], kExample[3]}, false},
        {"three prizes for four fish", {kExample[0], kExample[1], {50, 10, 11}, kExample[3]}, false},
        {"two prizes for three fish", {kExample[0], kExample[1], kExample[2], {1000, 13}}, false},
        {"an empty last list", {kExample[0], kExample[1], kExample[2], {}}, false},
        {"longer lists and a fifth play", {{100, 1, 2, 3, 4, 5, 6}, kExample[1], kExample[2], {1000, 13, 14, 15}, {7}}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); },
                               [](View* view, const ScriptCase&) { EXPECT_EQ(view->stage(), 1); });
}

TEST(AquariumPrizeTextTest, ShowsDigitsOrAMultiplier) {
    // The lowest 32-bit value has no positive counterpart of the same width, so its sign must be
    // dropped in a wider type. It is written as a subtraction because 2147483648 alone does not
    // fit an int.
    const std::vector<std::pair<std::int32_t, std::string>> cases{
        {0, "0"}, {1234567, "1234567"}, {-3, "x3"}, {-2147483647 - 1, "x2147483648"}};
    for (const auto& [prize, text] : cases) EXPECT_EQ(View::prizeText(prize), text) << prize;
}

TEST(AquariumScriptMakerTest, EveryRoundFitsTheShoalsAndItsTappedPrizesMakeTheWin) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        // Seed 1 gives a round that wins nothing. The others are mostly no round numbers, such as
        // 82 for seed 2 and 12006 for seed 300, so the maker has to split odd amounts without
        // losing a coin.
        const auto toWin = static_cast<std::int32_t>(seed == 1 ? 0 : 40 * seed + seed % 7);
        const Script script = engine.aquariumScript(toWin);
        // The message is evaluated only when the assertion fails, and then the optional does hold
        // a text.
        ASSERT_FALSE(View::checkScript(script).has_value()) << *View::checkScript(script);
        ASSERT_EQ(script.size(), 4u);
        long long taken = 0;
        for (std::size_t r = 0; r < 4; ++r) {
            EXPECT_EQ(script[r].size(), 6 - r);
            // Only the first value can be won; the others are merely shown.
            taken += script[r][0];
            // A negative value would be shown as a multiplier, which the plain sum above does not
            // allow for.
            for (std::int32_t prize : script[r]) EXPECT_GE(prize, 0) << "no negative prizes";
        }
        EXPECT_EQ(taken, toWin);
    }
}

}  // namespace
