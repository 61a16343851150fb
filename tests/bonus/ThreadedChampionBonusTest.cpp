// The tournament rock game against the test server: the board the script and the seed give, what a
// broken rock shows and adds, the end exchange with its dialog, the refused scripts and the test
// server's scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bonus/champion/Champion00BonusView.h"
#include "bonus/over/Champion00Over.h"
#include "platform/audio/AudioLog.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/VenueRoundFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = Champion00BonusView;

// Each test puts a script on the test server, plays the round on stepped frames and compares the
// gold and the clicks with the marks that play() left.
class ThreadedChampionBonusTest : public lvtest::VenueRoundFixture<View> {
protected:
    // The seed comes first because the places of the rocks are drawn at random: the same seed
    // gives the same board again. The gold and the click count are read after open() and before
    // start(), so they are the state this round begins from. The result can be null, which callers
    // check before they use it.
    View* play(const Script& script, std::int32_t toWin, std::uint32_t seed = 7) {
        RandomUtil::seed(seed);
        open(script, toWin);
        goldBefore = serverGold();
        clicksBefore = clicks();
        return start();
    }
    // The picture a broken rock left, or "" for none.
    static std::string pictureOf(View* view, int rock) {
        // The broken rock's picture is found by the name "item" and the rock's number, so rock 1
        // leaves "item1". The cast also gives null for a child that is no sprite, which then reads
        // as "" as well.
        auto* picture = dynamic_cast<engine::Sprite*>(view->background()->getChildByName("item" + std::to_string(rock)));
        return picture ? picture->getSourceName() : "";
    }
    // Null stands for a rock without a value node. A node that is there may still be hidden, so
    // callers check its visibility separately.
    static engine::Node* valueOf(View* view, int rock) {
        return view->background()->getChildByName("value" + std::to_string(rock));
    }
    // The search is pinned to position 0, so a line counts when it begins with the effect and the
    // file, whatever follows the name. It goes through take(), so ask for one sound per stretch of
    // the round: a hit returns at once and leaves the remaining lines unread.
    static bool played(const std::string& file) {
        for (const auto& line : engine::AudioLog::take()) {
            if (line.rfind("effect.play " + file, 0) == 0) return true;
        }
        return false;
    }
    // Breaks the rocks in this order (rock numbers), half a second apart.
    static void breakAll(View* view, const std::vector<int>& order) {
        // The half second after each tap lets the rock's value count before the next one breaks.
        // It also means that a caller comes back about 0.5 s after the last tap, and the timing
        // checks on the end exchange add to that.
        for (int rock : order) {
            t::tapNode(view->rock(rock));
            t::stepFrames(1);
            t::stepSeconds(0.5);
        }
    }
    double goldBefore = 0;
    std::size_t clicksBefore = 0;
};

TEST_F(ThreadedChampionBonusTest, TenKindsLayEightRocksOnDistinctPlacesWithTheirOwnBreaks) {
    // List 0 gives a kind for each rock, and list 1 the value of each kind. Kind 1 is worth 20
    // here, kind 2 30, kind 3 40 and kind 0 10.
    const Script script{{1, 2, 3, 0, 1, 2, 3, 0, 3, 3}, {10, 20, 30, 40}};
    std::set<std::vector<int>> layouts;
    // One seed could not show that the layout is drawn. Three boards are collected as lists of
    // places, and the check after the loop needs at least two of them to differ.
    for (std::uint32_t seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        View* view = play(script, 500, seed);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isReturned());
        ASSERT_EQ(view->rockCount(), 8);
        EXPECT_EQ(view->background()->getLocalZOrder(), -10);
        EXPECT_EQ(view->rockMenu()->getLocalZOrder(), 50);
        EXPECT_EQ(view->scoreLabel()->getPosition(), engine::Vec2(676, 100));
        EXPECT_EQ(view->scoreLabel()->getString(), "");
        std::vector<int> places;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            places.push_back(view->placeOf(i));
            engine::MenuItem* rock = view->rock(i);
            EXPECT_EQ(rock->getLocalZOrder(), i) << "the z-order names the rock";
            EXPECT_EQ(rock->getPosition(), View::_rockPos[static_cast<std::size_t>(view->placeOf(i))]);
            EXPECT_LE(std::abs(rock->getRotation()), 10.0f);
            // The absolute value lets a rock be mirrored: a horizontal scale of -1 passes as well
            // as 1, but any other size fails.
            EXPECT_EQ(std::abs(rock->getScaleX()), 1.0f);
            EXPECT_EQ(view->kindOf(i), script[0][static_cast<std::size_t>(i)]);
            engine::SkeletonAnimation* animation = view->breakAnimation(i);
            EXPECT_FALSE(animation->isVisible());
            EXPECT_EQ(animation->getLocalZOrder(), 51);
            EXPECT_EQ(animation->getSkeletonData(), view->breakAnimation(0)->getSkeletonData()) << "one skeleton data";
        }
        EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 8u) << "distinct places";
        layouts.insert(places);
        // The ninth and tenth kinds have no rock: the round ends with the eighth.
        breakAll(view, {7, 6, 5, 4, 3, 2, 1, 0});
        // The eight rocks make 200, although the server's win is 500. The running total comes from
        // the script's values and not from the win.
        EXPECT_EQ(view->total(), 2 * (20 + 30 + 40 + 10)) << "kinds 1, 2, 3, 0 twice";
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        // The round is left while its dialog is up, so the next seed starts again from the root
        // scene. The two frames let the scene change happen before another round is opened.
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
    EXPECT_GT(layouts.size(), 1u) << "the places are drawn";
}

TEST_F(ThreadedChampionBonusTest, ABrokenRockShowsItsBreakItsPictureAndAValueAboveZero) {
    struct Case {
        const char* name;
        Script script;
        int rock;
        const char* picture;
        int value;  // 0: no value shows
    };
    // The value is looked up by kind. Rock 1 of the mine case has kind 1 and so gets 1234. With
    // the two values {0, 40}, kinds 2 and 3 have no entry and count 0, but still show their
    // pictures. Kind 7 is treated as kind 0, worth 25 here, and -70 counts as 0.
    const std::vector<Case> cases{
        {"nothing worth 0", {{0, 1}, {0, 5, 6, 7}}, 0, "", 0},
        {"nothing worth 50", {{0, 1}, {50, 5, 6, 7}}, 0, "", 50},
        {"a mine", {{0, 1}, {0, 1234, 6, 7}}, 1, "bs_mine.png", 1234},
        {"gold of two values", {{2, 3, 1}, {0, 40}}, 0, "bs_gold.png", 0},
        {"a gem of two values", {{2, 3, 1}, {0, 40}}, 1, "bs_gem.png", 0},
        {"a kind past gems is nothing", {{7, -1}, {25, 5, 6, 7}}, 0, "", 25},
        {"a negative value shows nothing", {{3, 1}, {0, 5, 6, -70}}, 0, "bs_gem.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View* view = play(c.script, 300);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isReturned());
        // Drops the sounds of the round's start, so that the checks below see what the tap itself
        // plays.
        engine::AudioLog::take();
        engine::MenuItem* rock = view->rock(c.rock);
        t::tapNode(rock);
        t::stepFrames(1);
        EXPECT_FALSE(rock->isVisible());
        // Animations are handed out in the order of the breaks and not by rock number: even when
        // rock 1 is tapped first, animation 0 plays, moved to that rock's position.
        engine::SkeletonAnimation* animation = view->breakAnimation(0);
        EXPECT_TRUE(animation->isVisible()) << "the first break plays the first animation";
        EXPECT_EQ(animation->getPosition(), rock->getPosition());
        ASSERT_NE(animation->getCurrent(0), nullptr);
        EXPECT_EQ(animation->getCurrent(0)->getAnimationName(), "animation");
        EXPECT_FALSE(animation->getCurrent(0)->getLoop());
        EXPECT_TRUE(played("game/1000SRC/music/bonus_break.mp3"));
        EXPECT_EQ(pictureOf(view, c.rock), c.picture);
        // The value node exists as soon as the rock breaks, but stays hidden until the value
        // counts. That is why its presence is checked here and its visibility twice further down.
        engine::Node* value = valueOf(view, c.rock);
        EXPECT_EQ(value != nullptr, c.value > 0);
        t::stepSeconds(0.45);
        EXPECT_EQ(view->total(), 0) << "the value counts half a second later";
        if (value) {
            EXPECT_FALSE(value->isVisible());
        }
        // The two steps lie on either side of the half second: about 0.47 s after the tap the
        // total is still 0, and about 0.57 s after it the value has been added.
        t::stepSeconds(0.1);
        EXPECT_EQ(view->total(), c.value);
        EXPECT_EQ(played("game/1000SRC/music/bonus_diamond.mp3"), c.value > 0);
        if (value) {
            EXPECT_TRUE(value->isVisible());
            EXPECT_EQ(value->getPosition(), rock->getPosition() - engine::Vec2(0, 50));
            auto* label = dynamic_cast<engine::Label*>(value->getChildByName("label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), Utils::formatNumber(c.value));
        }
        t::stepSeconds(0.5);
        if (value) {
            EXPECT_EQ(value->getDisplayedOpacity(), 255);
        }
        // A round that has counted nothing keeps an empty score label and does not show "0", while
        // the numeric score is 0.
        EXPECT_EQ(view->scoreLabel()->getString(), c.value > 0 ? Utils::formatNumber(c.value) : "");
        EXPECT_EQ(view->shownScore(), c.value);
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

TEST_F(ThreadedChampionBonusTest, EveryBreakOrderGivesTheSameTotalWhichTheDialogShowsWhileTheServersWinIsPaid) {
    const Script script{{0, 1, 2, 3, 2, 1}, {5, 100, 250, 1000}};
    // The sum is 1705, deliberately different from the win of 2000, so a mix-up between the two
    // numbers would show in the request, the dialog or the gold.
    constexpr int kTotal = 5 + 100 + 250 + 1000 + 250 + 100;
    constexpr std::int32_t kToWin = 2000;  // the pay-out need not be the total
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {3, 0, 5, 1, 4, 2}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        // Cleared for each order, so the check after the return sees the pay-out of this round
        // alone.
        UserData::totalWin = 0;
        View* view = play(script, kToWin);
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->isReturned());
        breakAll(view, order);
        EXPECT_EQ(view->brokenCount(), 6);
        EXPECT_EQ(clicks(), clicksBefore) << "one second after the last rock";
        // With the half second from breakAll this comes to about 0.97 s after the last tap, just
        // short of the second after which the click is sent.
        t::stepSeconds(0.45);
        EXPECT_EQ(clicks(), clicksBefore);
        ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == clicksBefore + 1; }));
        EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
                  gamecmd::describe(gamecmd::simpleRequest(View::kBonusId, "END", 0, 0, 0, kToWin)));
        EXPECT_EQ(view->total(), kTotal);
        EXPECT_EQ(view->scoreLabel()->getString(), Utils::formatNumber(kTotal));
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        EXPECT_EQ(UserData::bonusWin, kToWin);
        t::stepSeconds(1.05);
        EXPECT_EQ(view->dialog()->labelText(), Utils::formatNumber(kTotal)) << "the dialog shows the rocks' total";
        // Nobody taps here: the dialog returns by its own timer. The 0.9 s that follow leave time
        // for the machine scene to come back.
        ASSERT_TRUE(nettest::stepUntil([&] { return view->isReturned(); }));
        t::stepSeconds(0.9);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
        EXPECT_EQ(UserData::totalWin, kToWin);
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore + kToWin);
    }
}

TEST_F(ThreadedChampionBonusTest, ATapOnTheDialogReturnsOnceAndTheCountUpRunsOn) {
    View* view = play({{2}, {0, 0, 123456}}, 4000);
    ASSERT_NE(view, nullptr);
    breakAll(view, {0});
    ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
    t::stepSeconds(0.3);
    // The count-up is caught 0.3 s in, when the label must show neither its first nor its last
    // number. This proves that the tap below lands while it is still running.
    const std::string midway = view->dialog()->labelText();
    EXPECT_NE(midway, "123,456");
    EXPECT_NE(midway, "0");
    t::tap(engine::Vec2(480, 320));
    t::stepFrames(1);
    EXPECT_TRUE(view->isReturned());
    EXPECT_GT(view->dialog()->getNumberOfRunningActions(), 0) << "the count-up and the timer run on";
    t::stepSeconds(0.75);
    EXPECT_EQ(view->dialog()->labelText(), "123,456");
    // The content width is unscaled, so it is multiplied by the label's scale: a long number has
    // to be shrunk to fit into 400 units.
    EXPECT_LE(view->dialog()->getLabel()->getContentSize().width * view->dialog()->getLabel()->getScale(), 400.0f);
    t::stepSeconds(0.2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    // Both the tap and the dialog's own timer can lead to the return. A second pay-out would make
    // this 8000.
    EXPECT_EQ(UserData::totalWin, 4000) << "paid once";
}

TEST_F(ThreadedChampionBonusTest, ScriptsWithoutTwoListsOrWithoutARockAreRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        Script script;
        const char* refusal;
        bool sizeLine;  // the game's own debug line of the list count
    };
    const std::vector<Case> cases{
        {"no list", {}, "the script holds 0 lists, fewer than 2", true},
        {"one list", {{1, 2, 3}}, "the script holds 1 lists, fewer than 2", true},
        {"an empty list of rocks", {{}, {10, 20, 30, 40}}, "list 0 holds no rock", false},
        {"two empty lists", {{}, {}}, "list 0 holds no rock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.script, 600);
        // Empties the captured log first, so a size line left by an earlier case cannot be taken
        // for one of this load.
        engine::SystemLog::takeCaptured();
        BonusFactory::load(View::kBonusId);
        View* view = find();
        ASSERT_NE(view, nullptr);
        // Kept past its removal, so what it built shows.
        view->retain();
        ASSERT_TRUE(nettest::stepUntil([&] { return view->isReturned(); }));
        EXPECT_EQ(view->rockCount(), 0);
        EXPECT_EQ(view->background(), nullptr) << "no board";
        EXPECT_EQ(view->dialog(), nullptr);
        const auto records = engine::SystemLog::takeCaptured();
        const bool sizeLine = std::any_of(records.begin(), records.end(), [&](const auto& r) {
            return r.text.find("Champion00 Bonus View Error Info Size: size:" + std::to_string(c.script.size())) != std::string::npos;
        });
        // The line is expected just where the count of lists is the fault. A script with two lists
        // whose first is empty gets past that check and is refused without it.
        EXPECT_EQ(sizeLine, c.sizeLine);
        t::stepSeconds(2);
        // Balances the retain above. The view must not be touched after this, which is why all
        // checks on it come before.
        view->release();
        // The round stays open on the server: the next entry is refused the same way.
        expectRefused(c.refusal);
    }
}

TEST_F(ThreadedChampionBonusTest, BothTournamentVenuesPlayTheGameUnderTheirOwnId) {
    for (int venue : {1000, 1001}) {
        SCOPED_TRACE(venue);
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        // The pending round is written straight into the player's state on the server, so its
        // venue can be set to each of the two ids. Its single rock has kind 3, worth 700, which is
        // also the win.
        server.withState([&](testserver::GameState& s) {
            testserver::PendingBonus bonus;
            bonus.venue = venue;
            bonus.toWin = 700;
            bonus.script = {{3}, {0, 0, 0, 700}};
            s.find(UserData::uid)->bonus = bonus;
        });
        const double gold = serverGold();
        UserData::totalWin = 0;
        BonusFactory::load(venue);
        View* view = find();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getData().bonusId, venue);
        ASSERT_TRUE(nettest::stepUntil([&] { return view->getLoading() == nullptr; }));
        breakAll(view, {0});
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        // The click has to carry the id of the venue that was entered, so the expected request is
        // built from the loop's venue and not from the view's constant.
        EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
                  gamecmd::describe(gamecmd::simpleRequest(venue, "END", 0, 0, 0, 700)));
        ASSERT_TRUE(nettest::stepUntil([&] { return find() == nullptr; }));
        t::stepSeconds(1);
        EXPECT_EQ(UserData::totalWin, 700);
        EXPECT_DOUBLE_EQ(serverGold(), gold + 700);
    }
}

TEST_F(ThreadedChampionBonusTest, TheServersScriptsFitAndTheirRocksMakeTheWin) {
    testserver::SpinEngine engine(23);
    std::set<std::size_t> rockCounts;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // The wins run over sixteen multiples of 20000, with the round number added so that most
        // are not round sums: round 0 asks for 100000, round 17 for 20000 * 6 + 17 = 120017.
        const std::int32_t toWin = static_cast<std::int32_t>(20000 * (5 + round % 16) + round);
        const Script script = engine.championScript(toWin);
        ASSERT_FALSE(View::checkScript(script).has_value()) << *View::checkScript(script);
        // The board lays out eight rocks at most. The value of a ninth would never be counted, and
        // the total would fall short of the win.
        ASSERT_LE(script[0].size(), 8u);
        ASSERT_EQ(script[1].size(), 4u);
        rockCounts.insert(script[0].size());
        long long total = 0;
        for (std::int32_t kind : script[0]) {
            ASSERT_GE(kind, 0);
            // The kind is used as an index into the four values on the next line, so its range has
            // to be asserted before that.
            ASSERT_LE(kind, 3);
            const std::int32_t value = script[1][static_cast<std::size_t>(kind)];
            ASSERT_GE(value, 0);
            total += value;
        }
        EXPECT_EQ(total, toWin);
    }
    EXPECT_GT(rockCounts.size(), 3u) << "boards of several sizes";
}

}  // namespace
