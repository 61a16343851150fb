// The night club curtain game against the test server: picks in script order under a rolling total,
// the grey buttons while a window reveals, the game over, the refused scripts and the server's scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/nightclub/NightClubBonusView.h"
#include "bonus/nightclub/NightClubUnit.h"
#include "bonus/over/NightClubBonusOver.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/textures/TextureCache.h"
#include "testserver/SpinEngine.h"
#include "tests/bonus/support/ShopBonusFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;
using View = NightClubBonusView;
constexpr int kVenue = 4;

// Whether the scheduler calls this node's update each frame; the tests use it to see that a hidden
// skeleton costs no updates and a shown one runs.
bool updated(const engine::Node* node) { return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(node); }

TEST(NightClubUnitTest, TheAmountsScaleShrinksByDigitsDownToAHalf) {
    struct Case {
        int amount;
        float scale;
    };
    // One or two digits keep full size and each further digit takes off 0.08: 1200 has four
    // digits, so 1 - 2 x 0.08 = 0.84. Nine digits would come to 0.44 and are held at 0.5. A
    // negative amount is not shrunk.
    for (const Case& c : {Case{5, 1.0f}, {99, 1.0f}, {500, 0.92f}, {1200, 0.84f}, {12345, 0.76f}, {12345678, 0.52f},
                          {123456789, 0.5f}, {-4000, 1.0f}}) {
        EXPECT_NEAR(NightClubUnit::scoreScale(c.amount), c.scale, 1e-5) << c.amount;
    }
}

class ThreadedNightClubBonusTest : public lvtest::ShopBonusFixture {
protected:
    // The game over the machine, stepped until the curtain has gone (or the game did).
    View* start(const Script& script, std::int32_t toWin) {
        // The last window, unit 2, stands for a finished build.
        return startIn<View>(kVenue, script, toWin, [](View* v) { return v->unit(2) != nullptr; });
    }
    // Whether each window's own button (not its grey stand-in) shows and takes a tap.
    static std::vector<bool> live(View* view) {
        std::vector<bool> out;
        for (int i = 0; i < View::kWindows; ++i) {
            NightClubUnit* u = view->unit(i);
            // All three conditions are needed: the picked window has its own button disabled,
            // while the other two are blocked by the grey button shown in its place.
            out.push_back(u->button()->isVisibleOnScreen() && u->button()->isEnabled() && !u->greyButton()->isVisible());
        }
        return out;
    }
};

TEST_F(ThreadedNightClubBonusTest, TheExampleRollsItsTotalAndEndsOnTheZero) {
    // The script is one list of amounts in pick order, closed by a 0 that ends the game. 500 +
    // 1200 = 1700 is the win, so the rolled total and the paid amount agree here.
    View* view = start({{500, 1200, 0}}, 1700);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(view->totalLabel()->getString(), "");
    for (int i = 0; i < View::kWindows; ++i) {
        EXPECT_EQ(view->unit(i)->getPosition(), ScreenAdapter::getPosition(74.5f + 276.0f * i, 94)) << i;
        EXPECT_FALSE(view->unit(i)->heart()->isVisible());
        EXPECT_FALSE(updated(view->unit(i)->heart())) << "a skeleton waits without updates";
        EXPECT_FALSE(updated(view->unit(i)->overAnimation()));
    }
    // What one pick must show. The amount comes from the number of picks so far and not from the
    // window, so window 1 picked twice gives 500 and then 1200.
    struct Pick {
        int window;
        int amount;
        float scale;
        std::string total;
    };
    // The same window twice: after a reveal every button works again, the one just picked included.
    for (const Pick& p : {Pick{1, 500, 0.92f, "500"}, Pick{1, 1200, 0.84f, "1,700"}}) {
        SCOPED_TRACE(p.amount);
        NightClubUnit* picked = view->unit(p.window);
        // Taken before the tap, because the drop is checked as a distance from where the curtain
        // hung.
        const float curtainY = picked->curtain()->getPositionY();
        t::tapNode(picked->button());
        t::stepFrames(1);
        EXPECT_EQ(View::nithtClubUnitIndex, p.window);
        EXPECT_FALSE(picked->button()->isEnabled());
        EXPECT_EQ(live(view), std::vector<bool>(3, false)) << "the others are grey while it reveals";
        for (int i = 0; i < View::kWindows; ++i) {
            if (i != p.window) {
                EXPECT_TRUE(view->unit(i)->greyButton()->isVisible());
            }
        }
        EXPECT_EQ(picked->amountLabel()->getString(), Utils::formatNumber(p.amount));
        t::stepSeconds(0.55);
        EXPECT_NEAR(picked->curtain()->getPositionY(), curtainY - NightClubUnit::kDrop, 0.01) << "the curtain dropped";
        EXPECT_NE(picked->girlShown(), 0);
        EXPECT_TRUE(picked->heart()->isVisible());
        EXPECT_TRUE(updated(picked->heart()));
        t::stepSeconds(0.3);
        EXPECT_NEAR(picked->amountLabel()->getScale(), p.scale, 1e-4);
        // A tap on another window while this one reveals starts nothing.
        t::tapNode(view->unit((p.window + 1) % 3)->button());
        t::stepFrames(1);
        // The index is static and names the window picked last, so a blocked tap that got through
        // would change it.
        EXPECT_EQ(View::nithtClubUnitIndex, p.window);
        // Since the tap 0.55 + 0.3 + 1.2 = 2.05 s and two single frames have passed, just beyond
        // the 2 s after which the window closes.
        t::stepSeconds(1.2);
        EXPECT_EQ(picked->girlShown(), 0) << "the window closes 2 s after the pick";
        EXPECT_FALSE(picked->heart()->isVisible());
        EXPECT_EQ(live(view), std::vector<bool>(3, true));
        // The total rolls on after the buttons are back, so its final text is read about 3.1 s
        // after the pick.
        t::stepSeconds(1.05);
        EXPECT_EQ(view->totalLabel()->getString(), p.total);
    }
    EXPECT_EQ(view->pickIndex(), 2);
    NightClubUnit* last = view->unit(0);
    t::tapNode(last->button());
    t::stepFrames(1);
    EXPECT_TRUE(last->overAnimation()->isVisible());
    EXPECT_TRUE(updated(last->overAnimation()));
    EXPECT_EQ(live(view), std::vector<bool>(3, false));
    t::stepSeconds(2.4);
    EXPECT_EQ(clicks(), clicksBefore) << "not before 2.5 s";
    // After an amount the buttons come back at 2 s. At 2.4 s they must still be off here, which
    // shows that the 0 leaves them blocked.
    EXPECT_EQ(live(view), std::vector<bool>(3, false)) << "no pick after the end";
    expectEndPaid(kVenue, view, 1700, "1,700");
}

TEST_F(ThreadedNightClubBonusTest, AWindowPickedAgainAsItClosesBringsItsDancerDownInFull) {
    View* view = start({{100, 200, 300, 400, 500, 0}}, 1500);
    ASSERT_NE(view, nullptr);
    NightClubUnit* window = view->unit(0);
    for (int pick = 0; pick < 5; ++pick) {
        SCOPED_TRACE(pick);
        // The player taps as soon as the button works again, while the last dancer leaves.
        ASSERT_TRUE(nettest::stepUntil([&] { return window->button()->isEnabled(); }));
        t::tapNode(window->button());
        t::stepSeconds(0.55);
        ASSERT_NE(window->girlShown(), 0);
        // girlShown counts from 1, with 0 for no dancer, hence the - 1. The place is compared with
        // fixed heights and not with where the dancer was before the tap, so a leaving move that
        // ran into the next entrance would show as a shift.
        EXPECT_NEAR(window->girl(window->girlShown() - 1)->getPositionY(), NightClubUnit::kAbove - NightClubUnit::kDrop, 0.01);
        EXPECT_NEAR(window->amountLabel()->getPositionY(), 185, 0.01);
    }
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedNightClubBonusTest, AFirstZeroEndsAtOnceWithTheLabelEmptyAndPaysTheServersWin) {
    // The only entry is 0 while the server's win is 640, so the two amounts differ and the dialog
    // shows which one it takes.
    View* view = start({{0}}, 640);
    ASSERT_NE(view, nullptr);
    NightClubUnit* picked = view->unit(2);
    const float pictureY = picked->gameOverPicture()->getPositionY();
    t::tapNode(picked->button());
    t::stepSeconds(0.55);
    EXPECT_NEAR(picked->gameOverPicture()->getPositionY(), pictureY - NightClubUnit::kDrop, 0.01);
    EXPECT_EQ(picked->girlShown(), 0) << "no dancer";
    ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
    EXPECT_EQ(view->totalLabel()->getString(), "");
    t::stepSeconds(1.1);
    EXPECT_EQ(view->dialog()->labelText(), "640") << "the server's win, not the game's total";
    // The view has to be gone before the payment is checked, because the game closes itself after
    // its dialog.
    ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
    t::stepSeconds(1);
    expectPaid(640, goldBefore);
}

TEST_F(ThreadedNightClubBonusTest, AScriptWithoutAZeroIsRefusedAtBuild) {
    // The last field says whether the script must play. The rule is a 0 in list 0; a 0 in another
    // list does not help, and negative amounts before it are allowed.
    const std::vector<ScriptCase> cases{
        {"no zero", {{500, 1200, 300}}, false},
        {"an empty list", {{}}, false},
        {"no list", {}, false},
        {"a zero in another list only", {{5, 5}, {0}}, false},
        {"negative amounts before the zero", {{-300, 200, 0}}, true},
    };
    expectRefusedOrPlays<View>(kVenue, cases, [this](const Script& script, std::int32_t toWin) { return start(script, toWin); });
}

TEST_F(ThreadedNightClubBonusTest, NegativeAmountsAreAddedToTheShownTotal) {
    View* view = start({{-300, 0}}, 100);
    ASSERT_NE(view, nullptr);
    t::tapNode(view->unit(0)->button());
    // The 3.1 s cover the reveal and the rolling of the total. The 0 is not picked, so the win of
    // 100 plays no part and the test leaves through returnGame.
    t::stepSeconds(3.1);
    EXPECT_EQ(view->totalLabel()->getString(), "-300");
    view->returnGame();
    t::stepSeconds(1);
}

TEST_F(ThreadedNightClubBonusTest, TheRoundsFilesTheBackgroundAmongThemLeaveTheCachesWithTheGame) {
    const std::string background = "game/04SRC/bonus/bonus3bg.png";
    expectFilesLeaveWithTheGame<View>(
        [this](const Script& script, std::int32_t toWin) { return start(script, toWin); }, {{0}},
        [&](View* first) {
            const auto& textures = first->getData().textures;
            EXPECT_NE(std::find(textures.begin(), textures.end(), background), textures.end());
            EXPECT_EQ(first->background()->getSourceName(), background);
        },
        {{100, 0}}, 5,
        [&](View* view) {
            EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(background), nullptr);
            // A window is opened and closed again before the game goes, so the files must also
            // leave after a round in which a reveal was played.
            t::tapNode(view->unit(0)->button());
            t::stepSeconds(2.1);
        });
}

TEST(NightClubScriptMakerTest, EveryRoundPaysItsWinInAmountsThenEndsOnItsOnlyZero) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        testserver::SpinEngine engine(seed);
        // Every seventh seed gives a win from 0 to 3, the others 50 times the seed: seed 7 asks
        // for 3, seed 8 for 400. Seed 28 asks for 0, and as each amount must be above zero, its
        // script can hold nothing but the closing 0.
        const auto toWin = static_cast<std::int32_t>(seed % 7 == 0 ? seed % 4 : 50 * seed);
        const Script script = engine.nightclubScript(toWin);
        ASSERT_EQ(View::checkScript(script), std::nullopt);
        ASSERT_EQ(script.size(), 1u);
        long long total = 0;
        // Stops before the last entry. With each earlier entry above zero and the last equal to 0,
        // the script has exactly one zero, in last place. Writing k + 1 < size keeps an empty list
        // from wrapping around.
        for (std::size_t k = 0; k + 1 < script[0].size(); ++k) {
            EXPECT_GT(script[0][k], 0) << k;
            total += script[0][k];
        }
        EXPECT_EQ(script[0].back(), 0);
        EXPECT_EQ(total, toWin);
        EXPECT_LE(script[0].size(), 6u);
    }
}

}  // namespace
