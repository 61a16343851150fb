// Venue 0's standard screen on auto spin against the local test server: after every settlement of a
// run of 20 the player's gold is the server's, and the top bar, whenever it rests, shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/RoadObserver.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "platform/director/Director.h"
#include "core/dialog/SaleOfferDialog.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "platform/log/SystemLog.h"
#include "testserver/Scenario.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/navigation/GameManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/AbstractControl.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/view/GameBaseView.h"
#include "platform/scene/Menu.h"
#include "platform/testing/EngineDriver.h"
#include "screens/GeneralViewImpl.h"
#include "screens/LevelUpDialog.h"
#include "testserver/Branches.h"
#include "tests/app/support/RoadFixture.h"

namespace {

namespace t = engine::testing;
using testserver::Forced;

class AutoSpinServerTest : public lvtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        launch();
        ASSERT_TRUE(reachWorldMap());
    }
    double serverGold() {
        return server.withState([](testserver::GameState& s) {
            const testserver::Account* a = s.find(UserData::uid);
            return a ? a->gold : -1.0;
        });
    }
    int spinsSent() { return static_cast<int>(server.journal().count("game/spin")); }
    static bool idle(GameBaseControl* m) {
        auto* reels = dynamic_cast<AbstractControl*>(m);
        return reels && reels->idle;
    }
    static bool atRest(TopPanel* bar) {
        FlyingGold* coins = AllFlyingManager::getInstance()->getFlyingGold();
        return bar->getGoldNumber()->getNumberOfRunningActions() == 0 && coins->getNumberOfRunningActions() == 0 &&
               coins->getPool().usedCount() == 0;
    }
    // What a player does about the dialogs a new player's level-ups open: collect, close the offer.
    static void answerDialogs(GameBaseControl* m) {
        auto* levelUp = dynamic_cast<LevelUpDialog*>(m->view->levelUpDialog);
        if (levelUp && levelUp->isShown() && !levelUp->isDismissing() && levelUp->getMenu()->isVisible() &&
            levelUp->getMenu()->getOpacity() >= 255) {
            t::tapNode(levelUp->getCollectButton());
        }
        SaleOfferDialog* sale = TopPanel::getInstance()->getSaleDialog();
        if (sale && sale->isShown()) sale->dismiss();
    }
};

TEST_F(AutoSpinServerTest, EverySettlementOfAnAutoRunRestsAtTheServersGold) {
    GameManager::gotoGameScene(0);
    ASSERT_TRUE(stepUntil([] { return RoadObserver::machineOnScreen() && idle(RoadObserver::machineOnScreen()); }));
    GameBaseControl* m = RoadObserver::machineOnScreen();
    auto* screen = dynamic_cast<GeneralViewImpl*>(m->view);
    auto* show = dynamic_cast<GeneralShowImpl*>(m->show);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(show, nullptr);
    // Line wins and losses only: a drawn bonus game has no game to open yet.
    const int first = spinsSent() + 1;
    for (int k = 0; k < 30; ++k) {
        ASSERT_TRUE(server.scenario().force("game/spin", first + k, 0, k % 3 == 0 ? Forced::LineWin : Forced::Lose));
    }
    screen->holdSpineButton(nullptr);
    int checked = 0;
    while (checked < 20) {
        SCOPED_TRACE(checked);
        const int spin = first + checked;
        // The spin's presentation has settled its balance; a level-up on the way ends the run, and
        // the run is started again once its dialog is collected.
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(m);
            if (!screen->autoSpin && idle(m) && screen->buttonEnabled && spinsSent() < first + 20) {
                screen->holdSpineButton(nullptr);
            }
            return spinsSent() == spin && show->state >= GeneralShowImpl::kSettle && !show->balancePending;
        }, 30));
        // Before the next spin, the player's gold is the server's (a level-up's reward is the
        // server's until its dialog is collected, which the level-up's stop of the run waits for).
        EXPECT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return UserData::gold == serverGold() || spinsSent() > spin;
        }));
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        // The bar rolls on while the run goes on; whenever it comes to rest with no coins on their
        // way to it, it shows the player's gold.
        TopPanel* bar = TopPanel::getInstance();
        EXPECT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return atRest(bar);
        }));
        EXPECT_EQ(bar->getGoldShown(), UserData::gold);
        ++checked;
    }
    screen->clickAutoSpinButton(nullptr);
    EXPECT_FALSE(screen->autoSpin);
    ASSERT_TRUE(stepUntil([&] {
        answerDialogs(m);
        return idle(m) && atRest(TopPanel::getInstance());
    }));
    EXPECT_EQ(TopPanel::getInstance()->getGoldShown(), serverGold());
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
}

// A spin reply that is empty, no record or short of a symbol: an error is logged, and the spin either
// offers a retry that plays it, or finishes on what it can show; either way the buttons come back and
// the balances agree with the server's.
TEST_F(AutoSpinServerTest, ASpoiltSpinReplyNeverStrandsTheMachine) {
    GameManager::gotoGameScene(0);
    enum class Spoil { empty, garbage, shortSlot };
    for (const Spoil spoil : {Spoil::empty, Spoil::garbage, Spoil::shortSlot}) {
        SCOPED_TRACE(static_cast<int>(spoil));
        ASSERT_TRUE(stepUntil([] { return RoadObserver::machineOnScreen() && idle(RoadObserver::machineOnScreen()); }));
        GameBaseControl* m = RoadObserver::machineOnScreen();
        auto* screen = dynamic_cast<GeneralViewImpl*>(m->view);
        ASSERT_NE(screen, nullptr);
        const int next = spinsSent() + 1;
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(server.scenario().force("game/spin", next + k, 0, Forced::Lose));
        switch (spoil) {
            case Spoil::empty: server.scenario().fail("game/spin", next, testserver::Fault::emptyBody()); break;
            case Spoil::garbage: server.scenario().fail("game/spin", next, testserver::Fault::garbage()); break;
            case Spoil::shortSlot: ASSERT_TRUE(server.scenario().damage("game/spin", next, testserver::Damage::ShortColumn)); break;
        }
        engine::SystemLog::setCapturing(true);
        engine::SystemLog::takeCaptured();
        t::tapNode(screen->spinButton);
        // A retry dialog is answered once; the spin ends on a machine whose buttons are back, the same
        // machine or the one the game brought up again.
        bool retried = false;
        ASSERT_TRUE(stepUntil([&] {
            GameBaseControl* now = RoadObserver::machineOnScreen();
            if (now) answerDialogs(now);
            GeneralDialog* dialog = openDialog();
            engine::MenuItemSprite* retry = dialog ? dialog->getButton(GeneralDialog::RETRY) : nullptr;
            if (retry && retry->isVisible() && !retried) {
                retried = true;
                t::stepSeconds(0.5);
                t::tapNode(retry);
                return false;
            }
            return spinsSent() >= next && now && idle(now) && now->view->buttonEnabled && !openDialog();
        }, 40)) << "the machine is stuck";
        bool logged = false;
        for (const auto& record : engine::SystemLog::takeCaptured()) {
            logged = logged || record.priority >= engine::SystemLog::Priority::Error;
        }
        engine::SystemLog::setCapturing(false);
        EXPECT_TRUE(logged);
        GameBaseControl* now = RoadObserver::machineOnScreen();
        EXPECT_TRUE(now->view->spinButton->isEnabled());
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(now);
            return UserData::gold == serverGold() && atRest(TopPanel::getInstance());
        }));
        EXPECT_EQ(TopPanel::getInstance()->getGoldShown(), serverGold());
    }
}

// "game/refresh" reaches the server 1 s after the screen is built, then every period: at 1, 20 and
// 40 s, and not between.
TEST_F(AutoSpinServerTest, TheVenueRefreshesAtOneTwentyAndFortySeconds) {
    SlotConfig::GAME_SCENE_REFRESH_TIME = 20.0f;
    GameManager::gotoGameScene(0);
    ASSERT_TRUE(stepUntil([] { return RoadObserver::machineOnScreen() != nullptr; }));
    engine::Director* director = engine::Director::getInstance();
    const double built = director->getTotalTime();
    auto refreshes = [this] { return static_cast<int>(server.journal().count("game/refresh")); };
    // A request stepped out by the engine reaches the server a moment later, on the worker.
    auto received = [&](int count, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (refreshes() < count && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return refreshes();
    };
    auto stepTo = [&](double since) {
        while (director->getTotalTime() - built < since) step();
    };
    const int before = refreshes();
    const struct {
        double quiet, due;
    } times[] = {{0.9, 1.1}, {19.9, 20.1}, {39.9, 40.1}};
    int expected = before;
    for (const auto& at : times) {
        SCOPED_TRACE(at.due);
        stepTo(at.quiet);
        // Nothing new within a while: none was sent.
        EXPECT_EQ(received(expected + 1, std::chrono::milliseconds(300)), expected);
        stepTo(at.due);
        EXPECT_EQ(received(expected + 1, std::chrono::seconds(5)), expected + 1);
        ++expected;
    }
}

}  // namespace
