// The cruise ship gates and wheel against the test server: its script check, what each gate tap
// opens, where the batteries go, the shutters and the wheel's stop, and how the round ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bonus/cruise/CruiseShipBonusPlateNode.h"
#include "bonus/cruise/CruiseShipBonusView.h"
#include "bonus/over/CruiseShipBonusOver.h"
#include "core/text/TextSprite.h"
#include "core/widgets/ITurnplate.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

constexpr int kSegments = CruiseShipBonusPlateNode::kSegments;
constexpr double kFrame = 1.0 / 60;

// Every third segment is a multiplier, written as a negative number, and the others are coins.
// Segment 6 gets -(2 + 2) = -4, shown as "x4", and segment 7 gets 50 * 8 = 400.
std::vector<std::int32_t> labels() {
    std::vector<std::int32_t> values;
    for (int k = 0; k < kSegments; ++k) values.push_back(k % 3 == 0 ? -(2 + k % 4) : 50 * (k + 1));
    return values;
}

// The outcomes are used up in the order of the taps: 0 is a battery, 1 to 3 add the coins of that
// kind, and -2 doubles. In the second list the first three values are those coins and the fourth
// is the segment where the wheel stops.
Script cruise(std::vector<std::int32_t> outcomes, std::vector<std::int32_t> coins) { return {outcomes, coins, labels()}; }

double now() { return engine::Director::getInstance()->getTotalTime(); }

// Positions are sums of float offsets, so each axis may be off by less than 0.01.
bool near(const engine::Vec2& a, const engine::Vec2& b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

class ThreadedCruiseBonusTest : public lvtest::VenueRoundFixture<CruiseShipBonusView> {
protected:
    // Opens gates in the given order, `gap` seconds apart.
    static void openGates(CruiseShipBonusView* view, const std::vector<int>& gates, double gap) {
        // With a gap of 0 no frame passes between the taps, so all the gates are opened at the
        // same moment of engine time.
        for (int g : gates) {
            t::tapNode(view->gate(g));
            if (gap > 0) t::stepSeconds(gap);
        }
    }
    // From the third battery on: steps until the wheel has started (shutters 2 s later, the wheel 1 s
    // after them), then until it rests; the segments past the whole turns, and how long it turned.
    static float turnWheel(CruiseShipBonusView* view, double* took = nullptr) {
        ITurnplate* plate = view->plate()->getTurnplate();
        // Both loops are bounded, so a wheel that never starts or never stops fails an expectation
        // instead of hanging the test. Five seconds cover the 3 s before the start.
        for (int frame = 0; frame < 60 * 5 && !plate->isTurning(); ++frame) t::stepFrames(1);
        EXPECT_TRUE(plate->isTurning());
        const double started = now();  // its first turning frame is the next one
        for (int frame = 0; frame < 60 * 20 && plate->isTurning(); ++frame) t::stepFrames(1);
        EXPECT_FALSE(plate->isTurning());
        if (took) *took = now() - started;
        // The index includes four whole turns, 72 segments, which are taken off here: an index of
        // 79.5 comes back as 7.5.
        return plate->getIndex() - 4.0f * kSegments;
    }
};

TEST_F(ThreadedCruiseBonusTest, ScriptsItCannotPlayToTheEndAreRefusedAndTheOthersPlay) {
    const std::vector<std::int32_t> coins{100, 200, 300, 7};
    std::vector<std::int32_t> shortLabels = labels();
    shortLabels.pop_back();
    std::vector<std::int32_t> longLabels = labels();
    longLabels.push_back(1);
    // The nine gates allow nine taps, so the third 0 must be among the first nine outcomes or the
    // round could never reach the wheel. A third battery in ninth place is the last that plays. A
    // null reason marks a script that must be accepted.
    const std::vector<ScriptCase> cases{
        {"the third battery tenth", cruise({1, 1, 1, 1, 1, 1, 0, 0, 1, 0}, coins),
         "list 0 holds 10 outcomes without a third battery in the first 9"},
        {"two batteries", cruise({0, 1, 0, 2, 3}, coins), "list 0 holds 5 outcomes without a third battery in the first 9"},
        {"no outcomes", cruise({}, coins), "list 0 holds 0 outcomes without a third battery in the first 9"},
        {"no stop segment", cruise({0, 0, 0}, {100, 200, 300}), "list 1 holds 3 values, fewer than 4"},
        {"seventeen labels", {{0, 0, 0}, coins, shortLabels}, "list 2 holds 17 labels, fewer than 18"},
        {"two lists", {{0, 0, 0}, coins}, "it holds 2 lists, fewer than 3"},
        {"the third battery ninth", cruise({1, 1, 1, 1, 1, 1, 0, 0, 0}, coins), nullptr},
        {"outcomes that end at the third battery", cruise({0, 0, 0}, coins), nullptr},
        {"longer lists", {{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5}, longLabels}, nullptr},
    };
    expectRefusedOrPlays(cases, 800, [](CruiseShipBonusView* view) { EXPECT_TRUE(view->gate(0)->isEnabled()); });
}

TEST_F(ThreadedCruiseBonusTest, TheExampleShowsItsTokensStopsOnSegmentSevenAndEndsWithTheWin) {
    // The six taps give 100 coins, a double, a battery, 300 coins and two more batteries. That
    // makes 400 x 2 = 800, which here equals the win, and the wheel is to stop at segment 7.
    open(cruise({1, -2, 0, 3, 0, 0}, {100, 200, 300, 7}), 800);
    const double gold = serverGold();
    const std::size_t before = clicks();
    CruiseShipBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(view->plate()->getLocalZOrder(), -2) << "under the background";
    EXPECT_EQ(view->background()->getLocalZOrder(), 0);
    EXPECT_EQ(view->plate()->label(7)->getString(), "400");
    EXPECT_EQ(view->plate()->label(6)->getString(), "x4");
    EXPECT_EQ(view->plate()->label(6)->getColor(), engine::Color3B(137, 214, 246)) << "even segments are tinted";
    EXPECT_EQ(view->plate()->label(7)->getColor(), engine::Color3B::WHITE);
    // Gates 0 to 2 are the top row.
    EXPECT_TRUE(near(view->gate(0)->getPosition(), view->fromCentre(engine::Vec2(131, 162))));
    EXPECT_TRUE(near(view->gate(5)->getPosition(), view->fromCentre(engine::Vec2(457, 15))));
    EXPECT_TRUE(near(view->gate(7)->getPosition(), view->fromCentre(engine::Vec2(294, -132))));

    // The tap order decides what each gate shows, not the gate.
    const int gates[] = {4, 0, 8, 2, 6, 1};
    const std::vector<std::vector<std::string>> sounds{
        {"bonus_click", "bonus_get_point"}, {"bonus_click", "bonus_get_x"}, {"bonus_click", "bonus_get_battery"},
        {"bonus_click", "bonus_get_point"}, {"bonus_click", "bonus_get_battery"}, {"bonus_click", "bonus_get_battery"},
    };
    // Coin and double tokens are named by the number of the tap, counted from 0, while batteries
    // are numbered from 1 in the order they are found. So the second tap leaves "x2_1" and the
    // third "battery1".
    const char* tokens[] = {"point0", "x2_1", "battery1", "point3", "battery2", "battery3"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // Called for its side effect: it clears the sounds noted so far, so the check after the
        // tap compares that tap's sounds alone.
        playedKeys();
        engine::MenuItem* gate = view->gate(gates[k]);
        t::tapNode(gate);
        EXPECT_FALSE(gate->isEnabled());
        EXPECT_EQ(playedKeys(), sounds[static_cast<std::size_t>(k)]);
        auto* token = dynamic_cast<engine::Sprite*>(view->background()->getChildByName(tokens[k]));
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->getOpacity(), 0) << "it fades in after 0.3 s";
        t::stepSeconds(0.6);
        // The door swings by its column: -90, -75 or -60 degrees in 0.5 s.
        EXPECT_FLOAT_EQ(gate->getOrbitAngleZ(), 15.0f * static_cast<float>(gates[k] % 3) - 90.0f);
    }
    EXPECT_EQ(view->taps(), 6);
    EXPECT_EQ(view->total(), 400);
    EXPECT_EQ(view->multiplier(), 2);
    // The loop runs over the three gates that were never tapped too: the third battery closes them
    // as well.
    for (int g = 0; g < CruiseShipBonusView::kGates; ++g) EXPECT_FALSE(view->gate(g)->isEnabled()) << g;
    t::stepSeconds(2.0);
    auto* kind1 = view->background()->getChildByName("point0");
    auto* kind3 = view->background()->getChildByName("point3");
    EXPECT_TRUE(near(kind1->getPosition(), view->fromCentre(engine::Vec2(-206, 190))));
    EXPECT_TRUE(near(kind3->getPosition(), view->fromCentre(engine::Vec2(-296, 190))));
    EXPECT_EQ(view->scoreLabel()->getString(), "") << "empty until the wheel stops";

    // The shutters part 2 s after the third battery, and the wheel turns once they have.
    const engine::Vec2 lower = view->fromCentre(engine::Vec2(-250, -48));
    const engine::Vec2 upper = view->fromCentre(engine::Vec2(-250, 94));
    playedKeys();
    double took = 0;
    const float segments = turnWheel(view, &took);
    EXPECT_TRUE(near(view->lowerShutter()->getPosition(), lower + engine::Vec2(0, -180)));
    EXPECT_TRUE(near(view->upperShutter()->getPosition(), upper + engine::Vec2(0, 190)));
    // The stop is drawn from the middle part of the segment, 0.3 to 0.7 of its width. The small
    // allowance covers float rounding after the whole turns are taken off.
    EXPECT_GE(segments, 7.3f - 1e-4f);
    EXPECT_LT(segments, 7.7f);
    // The turn takes 6 s and a twelfth of a second for each segment past the whole turns, so 7.5
    // segments take 6.625 s. One frame of tolerance is needed because start and stop are noticed
    // between frames.
    EXPECT_NEAR(took, 6 + segments / 12, kFrame + 1e-3);
    const std::vector<std::string> keys = playedKeys();
    // One click for each segment boundary passed: 72 in the four whole turns and 7 more, 79 in
    // all.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "bonus_plate_turn"), 4 * kSegments + 7);
    EXPECT_EQ(view->scoreLabel()->getString(), "400 x 2");
    t::stepSeconds(0.75);
    EXPECT_FALSE(view->isEnding());
    // The end comes 0.8 s after the label appears, so it must not have begun after 0.75 s and must
    // have after 0.85 s.
    t::stepSeconds(0.1);
    EXPECT_TRUE(view->isEnding());
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")), gamecmd::describe(gamecmd::simpleRequest(11, "END", 0, 0, 0, 800)));
    expectPaid(view, 800, gold);
}

TEST_F(ThreadedCruiseBonusTest, BatteriesTakeTheirSlotsInTheOrderFoundHoweverQuickTheTaps) {
    // The gaps cover taps within one frame, taps while earlier batteries are still on their way,
    // and taps far apart. The slots must come out the same in each case.
    for (double gap : {0.0, 0.1, 1.5}) {
        SCOPED_TRACE(gap);
        open(cruise({0, 5, 0, 0}, {1, 2, 3, 4}), 10);
        CruiseShipBonusView* view = start();
        ASSERT_NE(view, nullptr);
        openGates(view, {7, 3, 0, 5}, gap);
        EXPECT_EQ(view->batteries(), 3);
        EXPECT_EQ(view->total(), 0) << "an outcome of 5 opens the gate on nothing";
        t::stepSeconds(3.0);
        // The three slots run from left to right, 89 units apart. The number in the battery's
        // name, which is the order of finding, picks the slot.
        const float xs[] = {-351, -262, -173};
        for (int b = 1; b <= 3; ++b) {
            const engine::Node* battery = view->background()->getChildByName("battery" + std::to_string(b));
            ASSERT_NE(battery, nullptr);
            EXPECT_TRUE(near(battery->getPosition(), view->fromCentre(engine::Vec2(xs[b - 1], -226)))) << b;
        }
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedCruiseBonusTest, NoGateReactsAfterTheThirdBatteryEvenWhileItStillJumps) {
    // The script goes on with two coin outcomes after the third battery. If a fourth tap were
    // taken, the total would become 100 and the tap count 4.
    open(cruise({0, 0, 0, 1, 1}, {100, 200, 300, 4}), 10);
    CruiseShipBonusView* view = start();
    ASSERT_NE(view, nullptr);
    openGates(view, {0, 1, 2}, 0);
    t::stepSeconds(0.8);
    playedKeys();
    // The tap tests what a player can do, and the direct call that follows tests the handler's own
    // guard, which has to hold even when the menu is not in the way.
    t::tapNode(view->gate(4));
    // Even a gate's handler called straight away opens nothing more.
    view->clickGate(view->gate(5));
    EXPECT_EQ(view->taps(), 3);
    EXPECT_EQ(view->total(), 0);
    EXPECT_TRUE(playedKeys().empty());
    EXPECT_TRUE(view->gate(5)->isVisible());
    EXPECT_FLOAT_EQ(view->gate(5)->getOrbitAngleZ(), 0.0f);
    // The shutters part 2 s after the third battery and the gates' menu is off from then on.
    t::stepSeconds(1.25);
    EXPECT_FALSE(view->gateMenu()->isEnabled());
}

TEST_F(ThreadedCruiseBonusTest, TokensAddUpAndTwoDoublesMakeFour) {
    // The two kind-2 outcomes add 250 each and the two doubles multiply to 4, so 500 x 4 makes the
    // 2000 that the server pays. The outcome 7 uses up a tap and changes nothing.
    open(cruise({-2, 2, 7, -2, 2, 0, 0, 0}, {100, 250, 300, 3}), 2000);
    const double gold = serverGold();
    CruiseShipBonusView* view = start();
    ASSERT_NE(view, nullptr);
    openGates(view, {0, 1, 2, 3, 4, 5, 6, 7}, 0.3);
    EXPECT_EQ(view->total(), 500) << "a kind-2 token twice adds its coins twice";
    EXPECT_EQ(view->multiplier(), 4);
    EXPECT_EQ(view->background()->getChildByName("x2_2"), nullptr) << "an outcome of 7 shows nothing";
    turnWheel(view);
    EXPECT_EQ(view->scoreLabel()->getString(), "500 x 4");
    expectPaid(view, 2000, gold);
}

TEST_F(ThreadedCruiseBonusTest, AScoreThatIsNotTheWinOrAWheelThatStaysStillStillEndsAndPaysTheWin) {
    struct Case {
        const char* name;
        std::int32_t stop;
        std::int32_t toWin;
    };
    // The first case scores 400 x 2 = 800 against a win of 900. A stop of -1 means no turn at all.
    // A stop of 20 is not refused: the wheel runs 20 segments past its whole turns, which is two
    // into a fifth turn.
    const std::vector<Case> cases{
        {"a score short of the win", 4, 900},
        {"a negative stop segment", -1, 800},
        {"a segment beyond the last", 20, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(cruise({1, -2, 0, 3, 0, 0}, {100, 200, 300, c.stop}), c.toWin);
        UserData::totalWin = 0;
        const double gold = serverGold();
        CruiseShipBonusView* view = start();
        ASSERT_NE(view, nullptr);
        // The taps share one moment, so the delays below can be counted from the third battery.
        openGates(view, {0, 1, 2, 3, 4, 5}, 0);
        ITurnplate* plate = view->plate()->getTurnplate();
        if (c.stop < 0) {
            // The label shows when the wheel would have started, 1 s after the shutters began to part.
            t::stepSeconds(2.9);
            EXPECT_EQ(view->scoreLabel()->getString(), "");
            // This step passes the 3 s mark: at 2.9 s the label was still empty, and at 3.1 s it
            // shows the score without any turn.
            t::stepSeconds(0.2);
            EXPECT_EQ(view->scoreLabel()->getString(), "400 x 2");
            EXPECT_FALSE(plate->isTurning());
            EXPECT_FLOAT_EQ(plate->getRotation(), 0.0f) << "the wheel stays still";
        } else {
            const float segments = turnWheel(view);
            EXPECT_GE(segments, static_cast<float>(c.stop) + 0.3f - 1e-4f);
            EXPECT_LT(segments, static_cast<float>(c.stop) + 0.7f);
            EXPECT_EQ(view->scoreLabel()->getString(), "400 x 2");
        }
        // With a still wheel the label is already about 0.1 s old here, so shorter first steps are
        // used. Both branches look at about 0.7 to 0.75 s and again at 0.85 to 0.9 s, on either
        // side of 0.8 s.
        t::stepSeconds(c.stop < 0 ? 0.6 : 0.75);
        EXPECT_FALSE(view->isEnding());
        t::stepSeconds(c.stop < 0 ? 0.2 : 0.1);
        EXPECT_TRUE(view->isEnding()) << "0.8 s after the label";
        expectPaid(view, c.toWin, gold);
    }
}

TEST_F(ThreadedCruiseBonusTest, OverATableOfSegmentsTheWheelStopsInsideTheMiddleOfItsSegmentInTheTimeItsTurnTakes) {
    // The table includes the first segment, 0, and the last, 17, where an error of one would land
    // in the neighbouring turn.
    const std::vector<std::int32_t> stops{0, 5, 11, 17, 3};
    for (std::size_t row = 0; row < stops.size(); ++row) {
        const std::int32_t s = stops[row];
        SCOPED_TRACE(s);
        // Each row gets its own seed, so the positions drawn inside the segments vary between rows
        // but repeat from run to run.
        RandomUtil::seed(200 + static_cast<unsigned>(row));
        open(cruise({0, 0, 0}, {1, 2, 3, s}), 10);
        CruiseShipBonusView* view = start();
        ASSERT_NE(view, nullptr);
        openGates(view, {0, 1, 2}, 0);
        playedKeys();
        double took = 0;
        const float segments = turnWheel(view, &took);
        EXPECT_GE(segments, static_cast<float>(s) + 0.3f - 1e-4f);
        EXPECT_LT(segments, static_cast<float>(s) + 0.7f);
        const double turn = 6 + segments / 12.0;
        // The planned duration is compared closely, while the measured time below may be off by a
        // frame. For a stop at 5.5 both should be near 6.458 s.
        EXPECT_NEAR(view->plate()->getTurnplate()->getDuration(), turn, 1e-3);
        EXPECT_NEAR(took, turn, kFrame + 1e-3);
        // A click per segment passed, none for the strike at the start.
        const std::vector<std::string> keys = playedKeys();
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "bonus_plate_turn"), 4 * kSegments + s);
        // Leaves the round before its end exchange, as this test is about the turn alone, and
        // gives the scene change two frames before the next row.
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedCruiseBonusTest, TheRoundsFilesComeFromTheVenuesFolderAndAreReleasedWithIt) {
    open(cruise({0, 0, 0}, {1, 2, 3, 4}), 10);
    CruiseShipBonusView* view = start();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->plate()->resourceDir(), "game/11SRC/");
    const std::vector<std::string>& textures = view->getData().textures;
    // The round's texture list holds full paths, so finding these entries shows that the venue's
    // folder was put in front of each file name.
    for (const char* file : {"game/11SRC/bonus/bonus11bg.png", "game/11SRC/bonus/plate.png", "game/11SRC/bonus/items.png"}) {
        EXPECT_NE(std::find(textures.begin(), textures.end(), file), textures.end()) << file;
    }
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().at("bonus_click").path, "game/11SRC/music/music/bonus_click.mp3");
}

}  // namespace
