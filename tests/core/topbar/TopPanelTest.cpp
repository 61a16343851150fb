/*
 * Checks what the top bar shows as the player's data changes and time passes: balances,
 * experience, coin flights, the double-experience countdown and the VIP badge. A test usually
 * writes the new balance to UserData first and then tells the bar to update, which rolls the shown
 * number towards that balance over the stepped frames. The getters ending in Shown give the number
 * on display, which may lag behind UserData during a roll. Data sent at log-in has to be in place
 * before makePanel(), because the bar reads it while it is made. The last tests cover a bar
 * without dialog makers and the bar's own lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/StaticAutoRelease.h"
#include "core/widgets/ScaleButton.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "platform/audio/AudioLog.h"
#include "platform/base/WallClock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/ProgressTimer.h"
#include "tests/core/topbar/support/TopPanelFixture.h"

namespace {

using engine::Vec2;
namespace t = engine::testing;

using TopPanelTest = lvtest::TopPanelFixture;

// The errors logged while f ran.
template <class F>
std::vector<std::string> errorsDuring(F f) {
    // Capturing has to be on before f runs, and the records are taken before it is turned off
    // again.
    engine::SystemLog::setCapturing(true);
    f();
    std::vector<std::string> errors;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) errors.push_back(record.text);
    }
    engine::SystemLog::setCapturing(false);
    return errors;
}

TEST_F(TopPanelTest, BalancesShowRoundedWithThousandsSeparators) {
    makePanel();
    EXPECT_EQ(panel->getGoldNumber()->getString(), "1,000");
    struct Case {
        double value;
        const char* text;
    };
    // Rounding affects only the text: 1234567.5 reads "1,234,568" while getGoldShown() still
    // returns 1234567.5.
    for (const Case c : {Case{1234567.5, "1,234,568"}, Case{-1234.4, "-1,234"}, Case{999, "999"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.text);
        panel->setGold(c.value);
        panel->setDiamond(c.value);
        EXPECT_EQ(panel->getGoldNumber()->getString(), c.text);
        EXPECT_EQ(panel->getDiamondNumber()->getString(), c.text);
        EXPECT_EQ(panel->getGoldShown(), c.value);
    }
    panel->setGold(1e15);
    // A number too long for its place is scaled down to at most 180 wide; the small excess allows
    // for float rounding.
    EXPECT_LE(panel->getGoldNumber()->getContentSize().width * panel->getGoldNumber()->getScale(), 180.001f);
}

TEST_F(TopPanelTest, ExperiencePassingTwoThresholdsRaisesTheLevelByOne) {
    makePanel();
    EXPECT_EQ(panel->getLevelNumber()->getString(), "5");
    // getNextLevelExperience(5) is the total at which level 5 ends. The experience set below lies
    // past the end of level 6 as well, yet one call raises the level only to 6.
    const double next = SceneType::getNextLevelExperience(5);
    const double nextButOne = SceneType::getNextLevelExperience(6);
    panel->setExp(nextButOne + 10);
    EXPECT_EQ(UserData::level, 6);
    EXPECT_EQ(panel->getLevelShown(), 6);
    EXPECT_EQ(panel->getExpShown(), nextButOne + 10);

    // Back to level 5, with the bar told of it, so that the gauge is measured within that level.
    UserData::level = 5;
    panel->updateLevel();
    // The gauge runs from the end of level 4 to the end of level 5, so a quarter of that span
    // reads 25 percent. The text beside it shows the total experience, not the part gained within
    // the level.
    const double base = SceneType::getNextLevelExperience(4);
    panel->setExp(base + (next - base) / 4);
    EXPECT_EQ(UserData::level, 5);
    EXPECT_NEAR(panel->getExpBar()->getPercentage(), 25, 1e-3);
    EXPECT_EQ(panel->getExpNumber()->getString(),
              TopPanel::balanceText(base + (next - base) / 4) + "/" + TopPanel::balanceText(next));
}

// The coin reward of a spin: how many coins fly, how many burst, or only the roll.
TEST_F(TopPanelTest, SpinWinsFlyBurstOrRollByTheirSize) {
    struct Case {
        const char* name;
        int win;
        int bets;
        int flown;      // coins thrown (read from the arrival's roll time), 0 for none
        int burst;      // coins of the explosion, 0 for none
    };
    // With one bet per line the total bet is 20. A win of at least that much throws coins, 6 for
    // 20 and 15 for a million; a smaller one bursts 5. Without a win or a bet nothing flies, and
    // the counter only rolls.
    const Case cases[] = {
        {"exactly the total bet", 20, 1, 6, 0},
        {"a million", 1000000, 1, 15, 0},
        {"below the total bet", 10, 1, 0, 5},
        {"nothing", 0, 1, 0, 0},
        {"no bet per line yet", 50, 0, 0, 0},
    };
    makePanel();
    FlyingGold* gold = AllFlyingManager::getInstance()->getFlyingGold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> arrivals;
        // Takes the place of the arrival callback to record the roll time, then passes it on to
        // the bar; without that call the counter would not roll when the coins land.
        gold->setArrivalCallback([&](float s) {
            arrivals.push_back(s);
            panel->onGoldEnter(s);
        });
        UserData::bets = c.bets;
        panel->setGold(1000);
        // The balance after the win is set before the flight starts, as it is the value the roll
        // must end on.
        UserData::gold = 1000 + c.win;
        panel->updateGoldFlying(c.win);
        // A burst takes one pool entry for each coin, but a throw takes a single entry however
        // many coins it has.
        EXPECT_EQ(gold->getPool().usedCount(), static_cast<std::size_t>(c.burst > 0 ? c.burst : (c.flown > 0 ? 1 : 0)));
        // Just past the 0.8 s at which the first coin lands.
        t::stepSeconds(0.85);
        if (c.flown > 0) {
            ASSERT_EQ(arrivals.size(), 1u);
            // The roll time grows with the coins, 0.12 s each: 6 coins give 0.72 s and 15 give 1.8
            // s.
            EXPECT_NEAR(arrivals[0], c.flown * 0.12f, 1e-4);
        }
        if (c.burst > 0) {
            ASSERT_EQ(arrivals.size(), 1u);
            // A burst reports -1 in place of a roll time.
            EXPECT_EQ(arrivals[0], -1);
        }
        if (c.flown == 0 && c.burst == 0) {
            EXPECT_TRUE(arrivals.empty());
        }
        // Long enough for the longest roll here, 1.8 s.
        t::stepSeconds(3);
        EXPECT_EQ(panel->getGoldShown(), UserData::gold);
        EXPECT_TRUE(panel->getGoldIcon()->isVisible());
    }
}

TEST_F(TopPanelTest, CoinsRollTheCounterOnlyOnceTheyLand) {
    makePanel();
    UserData::gold = 1020;
    panel->updateGoldFlying(20);  // 6 coins, rolled over 0.72 s from their first landing at 0.8 s
    // Two frames before the first landing the counter must not have moved.
    t::stepSeconds(0.8 - 2 * kFrame);
    EXPECT_EQ(panel->getGoldShown(), 1000);
    // Now about 0.4 s into the 0.72 s roll, so the number lies between the two balances.
    t::stepSeconds(0.4);
    EXPECT_GT(panel->getGoldShown(), 1000);
    EXPECT_LT(panel->getGoldShown(), 1020);
    // About 1.6 s after the start, past the end of the roll at 1.52 s.
    t::stepSeconds(0.4);
    EXPECT_EQ(panel->getGoldShown(), 1020);
}

TEST_F(TopPanelTest, ASmallWinRollsOverOneSecond) {
    makePanel();
    UserData::gold = 1600;
    panel->updateGold();
    // The icon is hidden while the counter rolls and comes back at the end.
    EXPECT_FALSE(panel->getGoldIcon()->isVisible());
    t::stepSeconds(0.5);
    // Halfway from 1000 to 1600 is 1300; the margin allows for whole frames.
    EXPECT_NEAR(panel->getGoldShown(), 1300, 20);
    t::stepSeconds(0.5 + 2 * kFrame);
    EXPECT_EQ(panel->getGoldShown(), 1600);
    EXPECT_TRUE(panel->getGoldIcon()->isVisible());
}

// Two rolls 0.5 s apart, the balance moving or not in between: the counter never passes the balance,
// never runs backwards, and ends on it.
TEST_F(TopPanelTest, OverlappingGoldRollsEndOnTheBalanceWithoutJumpingBack) {
    struct Case {
        double first;
        double second;
    };
    makePanel();
    // In both cases the first roll is about halfway, near 1500, when the second starts. The first
    // case asks again for the same 2000, where adding the full difference twice would overshoot;
    // the second raises the goal to 3000.
    for (const Case c : {Case{2000, 2000}, Case{2000, 3000}}) {
        SCOPED_TRACE(c.second);
        panel->setGold(1000);
        UserData::gold = c.first;
        panel->updateGold(1.0f);
        t::stepSeconds(0.5);
        UserData::gold = c.second;
        panel->updateGold(1.0f);
        double previous = panel->getGoldShown();
        for (int frame = 0; frame < 120; ++frame) {
            t::stepFrames(1);
            const double shown = panel->getGoldShown();
            EXPECT_LE(shown, c.second);
            EXPECT_GE(shown, previous);
            previous = shown;
        }
        EXPECT_EQ(panel->getGoldShown(), c.second);
    }
}

TEST_F(TopPanelTest, ABetTakenDuringARollStillCounts) {
    makePanel();
    UserData::gold = 2000;
    panel->updateGold(1.0f);
    t::stepSeconds(0.3);
    // The bet is taken from the balance and from the counter alike. The running roll must keep
    // that deduction and end on 1980, not on the 2000 it started out for.
    UserData::gold -= 20;
    panel->addGold(-20);
    t::stepSeconds(1);
    EXPECT_EQ(panel->getGoldShown(), 1980);
}

TEST_F(TopPanelTest, DiamondsRollAndANewRollReplacesTheRunningOne) {
    makePanel();
    UserData::diamond = 50;
    panel->onDiamondEnter(0);
    t::stepSeconds(0.5);
    UserData::diamond = 20;
    // The second roll goes down to 20 while the first is still climbing to 50; if the first kept
    // adding its steps, the counter would not end on 20.
    panel->updateDiamond(0.5f);
    t::stepSeconds(0.6);
    EXPECT_EQ(panel->getDiamondShown(), 20);
}

TEST_F(TopPanelTest, TheDoubleExperienceCountdownTicksEverySecondUntilItRunsOut) {
    NetworkData::enterLumenvaleResponse->expBuff = 2;
    // In milliseconds: 26 hours, shown as one day and two hours. The label has a day part only
    // from a full day on, so 59 minutes below read "00:59:00".
    NetworkData::enterLumenvaleResponse->expBuffTimeLeft = 26LL * 3600 * 1000;
    makePanel();
    EXPECT_EQ(UserData::expBuff, 2);
    EXPECT_EQ(buffEvents, 1);
    EXPECT_TRUE(panel->getDoubleExpNode()->isVisible());
    EXPECT_EQ(panel->getDoubleExpLabel()->getString(), "1d:02:00:00");
    t::stepSeconds(1.0 + kFrame);
    EXPECT_EQ(panel->getDoubleExpLabel()->getString(), "1d:01:59:59");

    panel->showDoubleExp(59LL * 60 * 1000, 3);
    EXPECT_EQ(panel->getDoubleExpLabel()->getString(), "00:59:00");
    EXPECT_EQ(UserData::expBuff, 3);
    EXPECT_EQ(buffEvents, 2);

    // Of 2.5 s, some is left after two ticks, so the node still shows; the third tick finds the
    // time used up.
    panel->showDoubleExp(2500, 2);
    t::stepSeconds(2.0 + kFrame);
    EXPECT_TRUE(panel->getDoubleExpNode()->isVisible());
    t::stepSeconds(1.0);
    EXPECT_FALSE(panel->getDoubleExpNode()->isVisible());
    EXPECT_EQ(UserData::expBuff, 1);
    // The third call of showDoubleExp sent one event and the running out another; the factor is
    // back at 1, which means no bonus.
    EXPECT_EQ(buffEvents, 4);
    t::stepSeconds(3);
    EXPECT_EQ(buffEvents, 4);  // stopped for good
}

TEST_F(TopPanelTest, TheCountdownPausesOffStageAndCatchesUpOnTheNextScene) {
    makePanel();
    EXPECT_FALSE(panel->getDoubleExpNode()->isVisible());  // no buff at log-in
    panel->showDoubleExp(60LL * 1000, 2);
    panel->resetParentAndzOrder();
    t::stepSeconds(10);
    EXPECT_EQ(panel->getDoubleExpLabel()->getString(), "00:01:00");
    panel->setParentAndzOrder(scene, 500);
    // The ten seconds off stage count as well: 60 less 10 less 1 leaves 49. The time left is
    // therefore worked out from elapsed time, not from the number of ticks.
    t::stepSeconds(1.0 + kFrame);
    EXPECT_EQ(panel->getDoubleExpLabel()->getString(), "00:00:49");
}

TEST_F(TopPanelTest, TheVipBadgeFollowsTheVipRefresh) {
    makePanel();
    std::vector<VipData> table(3);
    table[2].extraExperience = 15;
    struct Case {
        int level;
        bool badge;
    };
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.level);
        // The old manager is dropped first so that the new one is made from the table and level
        // set here; the event then makes the bar read it.
        VipManager::destroyInstance();
        VipManager::setLogonTable(table, 100, c.level);
        VipManager::getInstance();
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(VipManager::refreshEvent);
        EXPECT_EQ(panel->getVipBadge()->isVisible(), c.badge);
        EXPECT_NE(panel->getVipButtonPicture()->describe().find("vip_bg_icon_" + std::to_string(c.level) + ".png"),
                  std::string::npos);
    }
    // The loop ended on level 0, so level 2 is set again to read its extra experience of 15.
    VipManager::destroyInstance();
    VipManager::setLogonTable(table, 100, 2);
    VipManager::getInstance();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(VipManager::refreshEvent);
    EXPECT_EQ(panel->getVipNumber()->getString(), "+15%X");
}

// The dialogs come from above the bar; with no maker handed over, each is logged once, when the bar is
// made (the rating prompt when first wanted), and its buttons and offers only click.
TEST_F(TopPanelTest, WithoutItsDialogMakersTheBarLogsAndOpensNothing) {
    // The bar is made inside the capture because the five missing makers are reported at that
    // moment, in this order.
    const auto made = errorsDuring([this] { makePanel(); });
    const std::string missing = "the top bar has no maker for the ";
    EXPECT_EQ(made, (std::vector<std::string>{missing + "shop dialog", missing + "settings dialog",
                                              missing + "sale dialog", missing + "VIP dialog",
                                              missing + "video dialog"}));
    const auto children = panel->getChildrenCount();
    const auto used = errorsDuring([this] {
        for (const char* name : {"shop", "counters", "vip", "option"}) {
            t::tapNode(t::findNode(name, panel->getChildren().front()->getChildByName("menu")));
        }
        panel->showNotNotEnoughMoney();
        panel->showSpecialSale();
        panel->showNoviceSale();
        panel->showDailySale();
        panel->showRateDialog();
        t::stepSeconds(0.5);
    });
    // Only the rating dialog is reported here; the others were already logged when the bar was
    // made and are not logged again on use.
    EXPECT_EQ(used, std::vector<std::string>{missing + "rating dialog"});
    EXPECT_EQ(clicks(), 4);
    EXPECT_EQ(panel->getChildrenCount(), children);  // a shown dialog joins the bar
}

TEST_F(TopPanelTest, OneTopBarIsBorrowedByEachSceneUntilTheNextStartUp) {
    makePanel();
    EXPECT_TRUE(StaticAutoRelease::isRegistered("TopPanel"));
    EXPECT_EQ(TopPanel::getInstance(), panel);
    auto* machine = engine::Node::create();
    scene->addChild(machine);
    // Giving the bar a new parent moves it: it must be gone from the scene's own children, as a
    // node has one parent.
    panel->setParentAndzOrder(machine, 500);
    EXPECT_EQ(panel->getParent(), machine);
    EXPECT_EQ(panel->getLocalZOrder(), 500);
    EXPECT_EQ(scene->getChildByName("TopPanel"), nullptr);

    UserData::gold = 5000;
    panel->updateGold();
    // The roll and the countdown are left running on purpose, so that destroying the bar has
    // something to stop.
    panel->showDoubleExp(10000, 2);
    t::stepSeconds(0.2);
    TopPanel::destroyInstance();
    t::stepSeconds(2);  // the roll and the countdown went with the bar
    // peekInstance() is used because getInstance() would make a new bar.
    EXPECT_EQ(TopPanel::peekInstance(), nullptr);
    EXPECT_EQ(machine->getChildrenCount(), 0u);
    UserData::gold = 77;
    auto* fresh = TopPanel::getInstance();
    ASSERT_NE(fresh, nullptr);
    // A new bar starts on the current balance without rolling to it.
    EXPECT_EQ(fresh->getGoldShown(), 77);
}

}  // namespace
