// The fruit stand game against the test server: taps open fruits on the script's results in tap
// order, the label rolls to coins times multiplier, the end at the third bad fruit or the last result
// with its sound even with effects off, overlapping reveals, the refused scripts and the test
// server's scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/fruit/FruitBonusView.h"
#include "bonus/over/FruitBonusOver.h"
#include "core/text/TextSprite.h"
#include "platform/audio/AudioLog.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = FruitBonusView;
constexpr int kVenue = 3;

// Each test starts a view on a script, taps fruits and steps the clock by fixed amounts. The
// fixture's start values for clicks and gold are the baseline for checking what a round sent and
// paid.
class ThreadedFruitBonusTest : public lvtest::ShopBonusFixture {
protected:
    View* start(const Script& script, std::int32_t toWin) {
        // Fruit 15 is the last of the sixteen, so its presence serves as the sign that the whole
        // stand has been built.
        return startIn<View>(kVenue, script, toWin, [](View* v) { return v->fruit(15) != nullptr; });
    }
    // Taps a fruit and steps past its opening and the label's roll.
    void open(View* view, int fruit) {
        // One frame lets the tap take effect. The 2.05 s then cover the fruit's opening, about 1
        // s, and the label's roll, about 1 s more. Scripts tapped through this helper therefore
        // never have two reveals running at once.
        t::tapNode(view->fruit(fruit));
        t::stepFrames(1);
        t::stepSeconds(2.05);
    }
    static std::string textOf(engine::Node* node) {
        auto* label = dynamic_cast<TextSprite*>(node);
        return label ? label->getString() : "<none>";
    }
    // Matches lines that start with the effect entry for this file. The space after the name keeps
    // a longer file name from matching. The lines are taken from the log, so a call looks at the
    // sounds since the last take.
    static bool played(const std::string& file) {
        const auto lines = engine::AudioLog::take();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind("effect.play " + file + " ", 0) == 0; });
    }
};

TEST_F(ThreadedFruitBonusTest, TheExampleRollsCoinsTimesMultiplierAndEndsAtTheThirdBadFruit) {
    // The coins are 200 + 300 = 500 and the only multiplier is 2, which gives the win of 1000. The
    // third zero is the sixth result, so the round needs all six taps.
    View* view = start({{200, -2, 0, 300, 0, 0}}, 1000);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    for (int i = 0; i < View::kFruits; ++i) {
        EXPECT_GE(view->kind(i), 1);
        EXPECT_LE(view->kind(i), 5);
        EXPECT_EQ(view->fruit(i)->getTag(), i);
    }
    EXPECT_EQ(view->scoreLabel()->getString(), "");

    struct Step {
        int fruit;
        std::string mark;   // the opened fruit's mark: a label's text, or "0.png" for a bad fruit
        std::string label;  // the score label once settled
    };
    // The fruits are tapped out of index order on purpose: fruit 5 shows the first result and
    // fruit 0 the second, so a result belongs to the tap and not to the fruit.
    const std::vector<Step> steps{
        {5, "+200", "200"}, {0, "x2", "200 x 2"}, {9, "0.png", "200 x 2"},
        {15, "+300", "500 x 2"}, {3, "0.png", "500 x 2"}, {12, "0.png", "500 x 2"},
    };
    for (std::size_t n = 0; n < steps.size(); ++n) {
        SCOPED_TRACE(n);
        const Step& s = steps[n];
        engine::MenuItem* fruit = view->fruit(s.fruit);
        t::tapNode(fruit);
        t::stepFrames(1);
        EXPECT_FALSE(fruit->isVisible());
        EXPECT_FALSE(fruit->isEnabled());
        EXPECT_EQ(view->mark(s.fruit), nullptr) << "shown once the fruit has opened";
        if (n == 0) {
            // A hidden fruit takes no tap.
            t::tapNode(fruit);
            t::stepFrames(1);
            EXPECT_EQ(view->taps(), 1);
        }
        t::stepSeconds(1.02);
        engine::Node* mark = view->mark(s.fruit);
        ASSERT_NE(mark, nullptr);
        // Both casts are checked so that a text mark cannot pass for the bad fruit's picture.
        if (s.mark == "0.png") {
            EXPECT_NE(dynamic_cast<engine::Sprite*>(mark), nullptr);
            EXPECT_EQ(dynamic_cast<TextSprite*>(mark), nullptr);
        } else {
            EXPECT_EQ(textOf(mark), s.mark);
        }
        if (n == 3) {
            // The coins roll from 200 to 500, each step with the multiplier.
            t::stepSeconds(0.5);
            const std::string mid = view->scoreLabel()->getString();
            EXPECT_NE(mid, "500 x 2");
            EXPECT_EQ(mid.substr(mid.size() - 4), " x 2") << mid;
        }
        // Step 3 has already spent 0.5 s on the look at the rolling label, so each step waits 1.05
        // s in all after its mark is checked.
        t::stepSeconds(n == 3 ? 0.55 : 1.05);
        EXPECT_EQ(view->scoreLabel()->getString(), s.label);
        // The menu stays open after the first five taps and is closed after the sixth, which
        // brings the third bad fruit.
        EXPECT_EQ(view->menu()->isEnabled(), n + 1 < steps.size());
    }
    EXPECT_EQ(view->coins(), 500);
    EXPECT_EQ(view->multiplier(), 2);
    EXPECT_EQ(view->badFruits(), 3);
    EXPECT_EQ(view->taps(), 0) << "reset at the end";
    expectEndPaid(kVenue, view, 1000, "1,000");
}

TEST_F(ThreadedFruitBonusTest, TheLabelReadsMultipliersAndBadFruitsByTheCoinsFoundSoFar) {
    struct Case {
        const char* name;
        Script script;
        std::vector<std::string> labels;  // after each tap
    };
    // Without coins the label shows the multiplier alone after a multiplier and "0" after a bad
    // fruit. Multipliers multiply each other: -3 then -2 turns "100 x 3" into "100 x 6". With
    // coins but no multiplier, only the coins are shown.
    const std::vector<Case> cases{
        {"a first multiplier", {{-3, 0, 100, 0, -2, 0}}, {"x3", "0", "100 x 3", "100 x 3", "100 x 6", "100 x 6"}},
        {"a bad fruit first", {{0, 50, 0, 0}}, {"0", "50", "50", "50"}},
        {"multipliers before coins", {{-2, -3, 40, 0, 0, 0}}, {"x2", "x6", "40 x 6", "40 x 6", "40 x 6", "40 x 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The win passed here does not match the scripts' totals, such as 100 x 6. Only the labels
        // are checked, and they follow the script's results.
        View* view = start(c.script, 100);
        ASSERT_NE(view, nullptr);
        for (std::size_t n = 0; n < c.labels.size(); ++n) {
            SCOPED_TRACE(n);
            open(view, static_cast<int>(n));
            EXPECT_EQ(view->scoreLabel()->getString(), c.labels[n]);
        }
        // Each script's last result is its third zero, so the view closes by itself, and the next
        // case must not start before it has gone.
        ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
        t::stepSeconds(1);
    }
}

TEST_F(ThreadedFruitBonusTest, AScriptOfFiveResultsEndsAfterTheFifthTap) {
    // One bad fruit cannot end this round, so the end comes from the list running out. The win is
    // (100 + 50 + 25) x 2 = 350.
    View* view = start({{100, -2, 50, 0, 25}}, 350);
    ASSERT_NE(view, nullptr);
    for (int n = 0; n < 4; ++n) open(view, n);
    EXPECT_TRUE(view->menu()->isEnabled());
    EXPECT_EQ(view->taps(), 4);
    EXPECT_EQ(clicks(), clicksBefore);
    t::tapNode(view->fruit(4));
    t::stepFrames(1);
    // The round closes to taps as soon as the fifth one is handled, before its fruit has opened.
    // The click to the server follows later.
    EXPECT_FALSE(view->menu()->isEnabled());
    EXPECT_EQ(view->taps(), 0);
    t::stepSeconds(1.9);
    EXPECT_EQ(clicks(), clicksBefore) << "2 s after the last tap";
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == clicksBefore + 1; }));
    EXPECT_EQ(view->scoreLabel()->getString(), "175 x 2");
    ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
    t::stepSeconds(1);
    expectPaid(350, goldBefore);
}

TEST_F(ThreadedFruitBonusTest, QuickTapsOverlapAndEachRevealKeepsItsOwnResultAndPlace) {
    // Four taps use the results 100, -2, 0 and 300, with one bad fruit among them, so the round is
    // still open when the marks are checked.
    View* view = start({{100, -2, 0, 300, 0, 0}}, 800);
    ASSERT_NE(view, nullptr);
    const std::vector<int> fruits{3, 7, 9, 14};
    for (int f : fruits) {
        t::tapNode(view->fruit(f));
        // Two frames between taps are far shorter than an opening, so all four reveals run
        // together.
        t::stepFrames(2);
    }
    EXPECT_EQ(view->taps(), 4);
    for (int f : fruits) EXPECT_EQ(view->mark(f), nullptr) << f;
    t::stepSeconds(1.0);
    EXPECT_EQ(textOf(view->mark(3)), "+100");
    EXPECT_EQ(textOf(view->mark(7)), "x2");
    EXPECT_NE(dynamic_cast<engine::Sprite*>(view->mark(9)), nullptr);
    EXPECT_EQ(textOf(view->mark(14)), "+300");
    const engine::Size size = view->background()->getContentSize();
    const engine::Vec2 half(size.width / 2, size.height / 2);
    // Fruit places are measured from the background's centre, hence the added half size. A coin
    // text sits 10 to the left of its fruit's place, while a multiplier and a bad fruit sit right
    // on it.
    EXPECT_EQ(view->mark(3)->getPosition(), View::fruitPos[3] + half + engine::Vec2(-10, 0));
    EXPECT_EQ(view->mark(7)->getPosition(), View::fruitPos[7] + half);
    EXPECT_EQ(view->mark(9)->getPosition(), View::fruitPos[9] + half);
    t::stepSeconds(1.1);
    EXPECT_EQ(view->coins(), 400);
    EXPECT_EQ(view->scoreLabel()->getString(), "400 x 2");
    // With two results left the round would not end by itself, so the test closes it.
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedFruitBonusTest, TheEndSoundPlaysEvenWithEffectsOff) {
    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        MusicPlayer::EffectEnabled = effects;
        View* view = start({{0, 0, 0}}, 0);
        ASSERT_NE(view, nullptr);
        // Drops the sounds of the start, so the next check sees those of the tap.
        engine::AudioLog::take();
        t::tapNode(view->fruit(0));
        t::stepFrames(1);
        EXPECT_EQ(played("game/03SRC/music/bonus_dead.mp3"), effects) << "the other sounds follow the switch";
        t::tapNode(view->fruit(1));
        t::stepFrames(1);
        t::tapNode(view->fruit(2));
        t::stepFrames(1);
        // Clears the tap sounds before the wait. The end sound is due 2 s after the last tap: it
        // must be absent after 1.9 s and present 0.15 s later.
        engine::AudioLog::take();
        t::stepSeconds(1.9);
        EXPECT_FALSE(played(View::kEndSound));
        t::stepSeconds(0.15);
        EXPECT_TRUE(played(View::kEndSound));
        ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
        t::stepSeconds(1);
    }
}

TEST_F(ThreadedFruitBonusTest, AScriptThatCannotEndWithinSixteenFruitsIsRefusedAtBuild) {
    // Builds a list of 10-coin results with bad fruits at the given zero-based places, so index 16
    // is the seventeenth tap.
    auto results = [](int count, std::vector<int> zeros) {
        std::vector<std::int32_t> list(static_cast<std::size_t>(count), 10);
        for (int z : zeros) list[static_cast<std::size_t>(z)] = 0;
        return list;
    };
    // A round ends at the third zero or the end of the list, whichever comes first, and that must
    // be within sixteen taps. Twenty results are fine if the third zero is at index 15, but not at
    // index 16.
    const std::vector<ScriptCase> cases{
        {"no lists", {}, false},
        {"an empty list", {{}}, false},
        {"seventeen results, two bad", {results(17, {3, 8})}, false},
        {"the third bad fruit seventeenth", {results(20, {0, 1, 16})}, false},
        {"sixteen results, no bad fruit", {results(16, {})}, true},
        {"the third bad fruit sixteenth of twenty", {results(20, {0, 1, 15})}, true},
        {"one result", {{5}}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); });
}

TEST(FruitScriptMakerTest, EveryRoundEndsWithinSixteenFruitsAndPaysCoinsTimesMultiplier) {
    int byBadFruit = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        // Every fiftieth seed asks for a win of 0. The others give varied amounts, such as 30 x 12
        // + 1 = 361 for seed 12.
        const auto toWin = static_cast<std::int32_t>(seed % 50 == 0 ? 0 : 30 * seed + seed % 11);
        const Script script = engine.fruitScript(toWin);
        // The message reads the refusal's text only when the assertion fails, which is when there
        // is one.
        ASSERT_FALSE(View::checkScript(script).has_value()) << *View::checkScript(script);
        long long coins = 0;
        long long multiplier = 1;
        int bad = 0;
        std::size_t k = 0;
        // Replays the round by the game's rules. The bad fruits are checked before each result, so
        // k ends as the number of taps used, and results after the third zero count for nothing.
        for (; k < script[0].size() && bad < 3; ++k) {
            const std::int32_t v = script[0][k];
            if (v > 0) coins += v;
            if (v < 0) multiplier *= -v;
            if (v == 0) ++bad;
        }
        EXPECT_LE(k, 16u);
        EXPECT_EQ(coins * multiplier, toWin);
        if (bad == 3) ++byBadFruit;
    }
    // Both ways of ending must turn up among the 300 rounds, or the checks above would cover just
    // one of them.
    EXPECT_GT(byBadFruit, 0);
    EXPECT_LT(byBadFruit, 300) << "some rounds end by the list's length";
}

}  // namespace
