// The ninja wheels game against the test server: its script check, the three spins and what they
// show, where each wheel stops and how long it turns, the carousel between spins and the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/ninja/NinjaBonusView.h"
#include "bonus/ninja/NinjaPlateNode.h"
#include "bonus/over/NinjaBonusOver.h"
#include "core/text/TextSprite.h"
#include "core/widgets/ITurnplate.h"
#include "platform/scene/MenuItem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

constexpr int kSegments = NinjaPlateNode::kSegments;
// One stepped frame in seconds. Events are noticed at frame ends, so the time checks below allow
// for a frame or two.
constexpr double kFrame = 1.0 / 60;

// Three results, each placed on its wheel at the given position among values it does not equal.
Script ninja(const std::vector<std::int32_t>& results, const std::vector<int>& at) {
    Script script{results};
    for (std::size_t p = 0; p < 3; ++p) {
        std::vector<std::int32_t> values{7001, -7, 7002, 7003, -8, 7004, 7005, -9};
        // List 0 holds the results and lists 1 to 3 the eight values of each wheel. For 500 at
        // position 2, wheel 0 becomes 7001, -7, 500, 7003, -8, 7004, 7005, -9. A result must not
        // equal one of the fillers, or its position would no longer be unique.
        values[static_cast<std::size_t>(at[p])] = results[p];
        script.push_back(values);
    }
    return script;
}

int countOf(const std::vector<std::string>& keys, const std::string& key) {
    int n = 0;
    for (const auto& k : keys) n += k == key;
    return n;
}

double now() { return engine::Director::getInstance()->getTotalTime(); }

// Steps frame by frame until the wheel rests; the clock then.
double stepUntilStopped(ITurnplate* plate) {
    // The loop gives up after 20 s of game time, far more than the roughly 7.5 s of the longest
    // turn, so a wheel that never rests fails the check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 20 && plate->isTurning(); ++frame) t::stepFrames(1);
    EXPECT_FALSE(plate->isTurning());
    return now();
}

// A node's position is given in its parent's space, so the parent converts it. The node must have
// a parent.
engine::Vec2 worldOf(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The value whose label faces the pointer on the right of the hub; -1 when none is within half a
// segment of it.
int valueAtPointer(const NinjaPlateNode* wheel) {
    const engine::Vec2 hub = worldOf(wheel->getTurnplate());
    for (int k = 0; k < kSegments; ++k) {
        if (!wheel->label(k)) continue;
        const engine::Vec2 d = worldOf(wheel->label(k)) - hub;
        // An angle of 0 points right from the hub. Eight segments are 45 degrees each, so a label
        // counts within 22.5 degrees to either side. World positions are used so that the wheel's
        // turn and scale are already in them.
        if (std::fabs(std::atan2(d.y, d.x)) < 3.14159265 / kSegments) return k;
    }
    return -1;
}

bool at(const engine::Node* node, const engine::Vec2& place) {
    return std::fabs(node->getPositionX() - place.x) < 0.01f && std::fabs(node->getPositionY() - place.y) < 0.01f;
}

class ThreadedNinjaBonusTest : public lvtest::VenueRoundFixture<NinjaBonusView> {
protected:
    // Spins the middle wheel and steps until it stops; the segments it turned past the whole turns.
    float spinAndStop(NinjaBonusView* view, double* took = nullptr) {
        // Fetched before the tap, because currentWheel moves on to the next wheel between spins.
        ITurnplate* plate = view->wheel(view->currentWheel())->getTurnplate();
        t::tapNode(view->spinButton());
        EXPECT_TRUE(plate->isTurning());
        const double started = now();
        const double stopped = stepUntilStopped(plate);
        if (took) *took = stopped - started;
        // The index counts segments from the start of the spin and includes four whole turns, 32
        // segments. A wheel resting at 37.4 returns 5.4, which lies in segment 5.
        return plate->getIndex() - 4.0f * kSegments;
    }
};

TEST_F(ThreadedNinjaBonusTest, ScriptsItCannotPlayToTheEndAreRefusedAndLongerOnesPlay) {
    // The valid script from which the broken ones are copied, so that each differs in one point.
    // Wheel w is list w + 1: missing0 overwrites the 500 at position 2 of list 1, and shortWheel
    // cuts the list of wheel 1.
    const Script played = ninja({500, -2, -3}, {2, 5, 7});
    Script missing0 = played;
    missing0[1][2] = 501;
    Script missing2 = played;
    missing2[3][7] = -4;
    Script shortWheel = played;
    shortWheel[2].pop_back();
    Script longer = played;
    longer[0].push_back(9);
    for (std::size_t p = 1; p <= 3; ++p) longer[p].push_back(40);
    // The last field is the refusal text, or nullptr for a script that must play. The longer
    // script shows that a fourth result and a ninth value are ignored.
    const std::vector<ScriptCase> cases{
        {"wheel 0 without its result", missing0, "result 500 of wheel 0 is not among its values"},
        {"wheel 2 without its result", missing2, "result -3 of wheel 2 is not among its values"},
        {"a result list of two", {{500, -2}, played[1], played[2], played[3]}, "list 0 holds 2 results, fewer than 3"},
        {"a wheel of seven values", shortWheel, "list 2 holds 7 values, fewer than 8"},
        {"three lists", {played[0], played[1], played[2]}, "it holds 3 lists, fewer than 4"},
        {"no lists", {}, "it holds 0 lists, fewer than 4"},
        {"longer lists", longer, nullptr},
    };
    expectRefusedOrPlays(cases, 3000, [](NinjaBonusView* view) { EXPECT_TRUE(view->spinButton()->isEnabled()); });
}

TEST_F(ThreadedNinjaBonusTest, EachStopShowsTheRunningResultAndTheCarouselBringsTheNextWheelToTheMiddle) {
    const std::vector<int> positions{2, 5, 7};
    open(ninja({500, -2, -3}, positions), 3000);
    const double gold = serverGold();
    const std::size_t before = clicks();
    NinjaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(at(view->wheel(i), NinjaBonusView::placeAt(i)));
        // Place 0 is the middle, where a wheel has full size; on the two side places it is shrunk
        // to 0.6.
        EXPECT_FLOAT_EQ(view->wheel(i)->getScale(), i == 0 ? 1.0f : 0.6f);
        EXPECT_EQ(view->wheel(i)->getLocalZOrder(), 10);
    }
    EXPECT_EQ(view->wheel(1)->label(0)->getString(), "7001");
    EXPECT_EQ(view->wheel(1)->label(5)->getString(), "x2");
    EXPECT_EQ(view->scoreLabel()->getString(), "");

    // Positive results add coins and -n multiplies by n: 500, then x 2, then 2 x 3 = 6. That comes
    // to 3000, the win given to open.
    const char* labels[] = {"500", "500 x 2", "500 x 6"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(view->currentWheel(), p);
        const int n = positions[static_cast<std::size_t>(p)];
        const float segments = spinAndStop(view);
        EXPECT_FALSE(view->spinButton()->isEnabled());
        // The wheel stops between 0.1 and 0.9 of the result's segment, clear of both dividing
        // lines. The 1e-4 allows for float rounding at the lower end.
        EXPECT_GE(segments, n + 0.1f - 1e-4f);
        EXPECT_LT(segments, n + 0.9f);
        EXPECT_EQ(valueAtPointer(view->wheel(p)), n) << "the result faces the pointer right of the hub";
        EXPECT_EQ(view->scoreLabel()->getString(), labels[p]);
        if (p < 2) {
            // During the move the wheel coming to the middle is drawn in front, the one leaving it
            // behind that, and the third at the back. After the first spin wheel 1 goes to the
            // middle, wheel 0 to place 2 and wheel 2 to place 1.
            EXPECT_EQ(view->wheel(p)->getLocalZOrder(), 11);
            EXPECT_EQ(view->wheel((p + 1) % 3)->getLocalZOrder(), 12);
            EXPECT_EQ(view->wheel((p + 2) % 3)->getLocalZOrder(), 10);
            t::stepSeconds(1.3);
            EXPECT_TRUE(at(view->wheel(p), NinjaBonusView::placeAt(2)));
            EXPECT_FLOAT_EQ(view->wheel(p)->getScale(), 0.6f);
            EXPECT_TRUE(at(view->wheel((p + 1) % 3), NinjaBonusView::placeAt(0)));
            EXPECT_FLOAT_EQ(view->wheel((p + 1) % 3)->getScale(), 1.0f);
            EXPECT_TRUE(at(view->wheel((p + 2) % 3), NinjaBonusView::placeAt(1)));
            EXPECT_FLOAT_EQ(view->wheel((p + 2) % 3)->getScale(), 0.6f);
            EXPECT_TRUE(view->spinButton()->isEnabled());
        }
    }
    EXPECT_EQ(view->coins(), 500);
    EXPECT_EQ(view->multiplier(), 6);
    // The third stop moves nothing; the end exchange starts 0.5 s after it.
    EXPECT_TRUE(at(view->wheel(2), NinjaBonusView::placeAt(0)));
    EXPECT_EQ(view->wheel(2)->getNumberOfRunningActions(), 0u);
    // 0.45 s and then 0.1 s bracket the 0.5 s pause: nothing may be sent before it, and the ending
    // must have begun right after it.
    t::stepSeconds(0.45);
    EXPECT_FALSE(view->isEnding());
    EXPECT_EQ(clicks(), before);
    t::stepSeconds(0.1);
    EXPECT_TRUE(view->isEnding());
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")), gamecmd::describe(gamecmd::simpleRequest(9, "END", 0, 0, 0, 3000)));
    expectPaid(view, 3000, gold);
}

TEST_F(ThreadedNinjaBonusTest, AZeroResultMultipliesByZeroAndTheLabelShowsOnlyTheCoinsWhileTheServersWinIsPaid) {
    open(ninja({-2, 300, 0}, {0, 3, 6}), 1200);
    const double gold = serverGold();
    NinjaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    // The factor appears even with no coins yet, as "0 x 2". The last result, 0, turns the
    // multiplier into 0, and the label then drops the factor and shows 300 alone.
    const char* labels[] = {"0 x 2", "300 x 2", "300"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        spinAndStop(view);
        EXPECT_EQ(view->scoreLabel()->getString(), labels[p]);
        if (p < 2) t::stepSeconds(1.2);
    }
    EXPECT_EQ(view->multiplier(), 0);
    expectPaid(view, 1200, gold);
}

TEST_F(ThreadedNinjaBonusTest, OverATableOfSegmentsEachWheelStopsInsideItsSegmentInTheTimeItsTurnTakes) {
    // Results at every position of a wheel, under different seeds.
    const std::vector<std::vector<int>> table{{0, 1, 2}, {3, 4, 5}, {6, 7, 0}, {7, 6, 5}};
    for (std::size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        // A fixed seed for each row makes the random stopping points the same on each run, while
        // the rows still differ from one another.
        RandomUtil::seed(100 + static_cast<unsigned>(row));
        // The win follows from the results: (40 + 25) x 3 = 195.
        open(ninja({40, -3, 25}, table[row]), 195);
        NinjaBonusView* view = start();
        ASSERT_NE(view, nullptr);
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const int n = table[row][static_cast<std::size_t>(p)];
            // Called for its side effect: it empties the record of played sounds, so the list read
            // after the stop holds this spin alone.
            playedKeys();
            double took = 0;
            const float segments = spinAndStop(view, &took);
            EXPECT_GE(segments, n + 0.1f - 1e-4f);
            EXPECT_LT(segments, n + 0.9f);
            // A spin takes 6 s plus 0.1875 s for each segment past the four whole turns; stopping
            // at 4.5 gives 6 + 0.84375 = 6.84375 s.
            const double turn = 6 + 0.1875 * segments;
            EXPECT_NEAR(view->wheel(p)->getTurnplate()->getDuration(), turn, 1e-3);
            EXPECT_GE(took, turn - 1e-3);
            EXPECT_LT(took, turn + kFrame + 1e-3);
            // A tick per segment passed, none for the strike at the start; one sigh at the stop.
            const std::vector<std::string> keys = playedKeys();
            // Four turns of eight segments and then n more: a result at position 5 gives 32 + 5 =
            // 37 ticks.
            EXPECT_EQ(countOf(keys, "turn_tick"), 4 * kSegments + n);
            EXPECT_EQ(countOf(keys, "bonus_winnower"), 1);
            if (p < 2) t::stepSeconds(1.2);
        }
        // Each row needs a fresh game, so the current one is taken off the scene stack before the
        // next open.
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedNinjaBonusTest, TheButtonComesBackAfterOnePointOneFiveSecondsAndSpinsTheNewMiddleWheel) {
    open(ninja({10, 20, 30}, {1, 1, 1}), 60);
    NinjaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    spinAndStop(view);
    // At 1.1 s the button is still 0.05 s from coming back, so the tap below must start nothing.
    t::stepSeconds(1.1);
    t::tapNode(view->spinButton());
    EXPECT_FALSE(view->wheel(1)->getTurnplate()->isTurning()) << "still disabled";
    // A second tap while the first wheel turned did not add again.
    EXPECT_EQ(view->coins(), 10);
    t::stepSeconds(0.05 + kFrame);
    ASSERT_TRUE(view->spinButton()->isEnabled());
    EXPECT_TRUE(at(view->wheel(1), NinjaBonusView::placeAt(0))) << "the new middle wheel has arrived";
    // The two moves differ in length: the button waits for the wheel that comes to the middle, not
    // for the one still on its way to the side.
    EXPECT_GT(view->wheel(2)->getNumberOfRunningActions(), 0u) << "the wheel going right still moves";
    t::tapNode(view->spinButton());
    EXPECT_TRUE(view->wheel(1)->getTurnplate()->isTurning());
    EXPECT_FALSE(view->wheel(0)->getTurnplate()->isTurning());
    EXPECT_FALSE(view->spinButton()->isEnabled());
    t::tapNode(view->spinButton());
    // 10 + 20 = 30 while wheel 1 is still turning, so the coins are added at the tap and not at
    // the stop; a second accepted tap would count a result again.
    EXPECT_EQ(view->coins(), 30) << "a tap on the disabled button adds nothing";
}

TEST_F(ThreadedNinjaBonusTest, TheSpinSoundIsTheMachinesAndSilentWhenTheMachineHasNone) {
    open(ninja({10, 20, 30}, {0, 0, 0}), 60);
    NinjaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->resourceDir(), "game/09SRC/");
    EXPECT_EQ(view->wheel(0)->resourceDir(), "game/09SRC/");
    MusicPlayer::getInstance()->unloadEffect("spin");
    playedKeys();
    t::tapNode(view->spinButton());
    // Read straight after the tap with no frame stepped, so no tick of the turning wheel can be in
    // the list yet.
    EXPECT_TRUE(playedKeys().empty());
    stepUntilStopped(view->wheel(0)->getTurnplate());
    t::stepSeconds(1.2);
    // The sound is loaded between two spins of the same game, which shows that the wheel looks it
    // up at each tap. It is unloaded at the end so that it does not stay for other tests.
    MusicPlayer::getInstance()->preloadEffect("spin", "game/09SRC/music/click_spin.mp3", true);
    playedKeys();
    t::tapNode(view->spinButton());
    EXPECT_EQ(playedKeys(), std::vector<std::string>{"spin"});
    MusicPlayer::getInstance()->unloadEffect("spin");
}

TEST_F(ThreadedNinjaBonusTest, TheButterflyDancesOnceAndAgainThreeSecondsAfterEachDance) {
    open(ninja({10, 20, 30}, {0, 0, 0}), 60);
    NinjaBonusView* view = start();
    ASSERT_NE(view, nullptr);
    engine::SkeletonAnimation* butterfly = view->butterfly();
    ASSERT_NE(butterfly, nullptr);
    ASSERT_NE(butterfly->getCurrent(0), nullptr);
    EXPECT_FALSE(butterfly->getCurrent(0)->getLoop());
    EXPECT_EQ(butterfly->getCurrent(0)->getAnimationName(), "animation2");
    const double dance = butterfly->getAnimationDuration("animation2");
    // A new dance starts where the track's time begins again.
    std::vector<double> starts;
    float last = butterfly->getCurrent(0)->getTrackTime();
    // 13 s leave room for at least two new starts, the fewest that give a distance to measure.
    for (int frame = 0; frame < 60 * 13; ++frame) {
        t::stepFrames(1);
        engine::TrackEntry* entry = butterfly->getCurrent(0);
        // Between dances the track may be empty. Such frames are skipped and the last time is
        // kept, so the next dance still shows as a step back in time.
        if (entry == nullptr) continue;
        if (entry->getTrackTime() < last) starts.push_back(now());
        last = entry->getTrackTime();
    }
    ASSERT_GE(starts.size(), 2u);
    // Start to start is one dance plus the 3 s pause. Both starts are seen only at a frame's end,
    // hence the tolerance of two frames.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], dance + 3, 2 * kFrame);
}

}  // namespace
