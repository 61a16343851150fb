// Whole spins of a reel machine against the test server on forced branches: the real controller
// charges the bet, the standard spin object sends "game/spin" and stops the reels on the reply, and
// the standard presentation plays it on a screen whose dialogs close by themselves. Whatever the
// branch, free-spin series included, the presentation ends with the player's gold at the server's
// balance; a line win's lines then take turns.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fly/AllFlyingManager.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/StaticAutoRelease.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractControl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "platform/director/GLView.h"
#include "testserver/Branches.h"
#include "testserver/Venues.h"
#include "tests/machine/support/ShowScreen.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Forced;
namespace t = engine::testing;

// The reel controller, counting the presentations it heard the end of.
class ServerControl : public AbstractControl {
public:
    void onShowFinished() override {
        ++showsFinished;
        AbstractControl::onShowFinished();
    }
    void onSpinStart(int touch, float drag) override {
        ++spinsStarted;
        AbstractControl::onSpinStart(touch, drag);
    }
    void onSpinFinished() override {
        freeSpinsWon += NetworkData::spinResponse->freeSpinTimes;
        AbstractControl::onSpinFinished();
    }
    int showsFinished = 0;
    int spinsStarted = 0;
    int freeSpinsWon = 0;
};

GameBaseSpin* standardReels(GameBaseControl* control) { return GeneralSpinImpl::create(control); }

// More spins than any award of free spins brings.
constexpr int kLongestSeries = 40;

class ShowServerTest : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        auto* view = engine::GLView::create("test");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        ScreenAdapter::InitAdaptingResolution();
        GameManager::scenes.bonusGame = [this](int id) {
            bonusGames.push_back(id);
            engine::Director::getInstance()->pushScene(engine::Scene::create());
        };
    }
    void TearDown() override {
        GameManager::scenes.bonusGame = nullptr;
        NetworkHelper::Impl->cancel_all();
        TutorialManager::destroyInstance();
        StaticAutoRelease::purge();
        TopPanel::destroyInstance();
        AllFlyingManager::destroyInstance();
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    double serverGold() {
        double gold = -1;
        server.withState([&gold](testserver::GameState& s) {
            if (testserver::Account* a = s.find(UserData::uid)) gold = a->gold;
        });
        return gold;
    }

    // A machine of the venue on the running scene, nothing pending on the server, the bet 10 a line.
    lvtest::ShowMachine enter(int venue) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        UserData::bets = 10;
        UserData::totalBet = 10 * SceneType::_currentPtr->lines;
        server.scenario().clear();
        server.withState([](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            if (!a) return;
            a->freeSpins.clear();
            a->bonus.reset();
        });
        control = engine::made(new ServerControl());
        const lvtest::ShowMachine machine = lvtest::equipForShow(control, true, &standardReels);
        nettest::runningScene()->addChild(control);
        t::stepFrames(1);
        return machine;
    }

    std::vector<int> bonusGames;
    ServerControl* control = nullptr;
    int spinsSent = 0;
};

TEST_F(ShowServerTest, EveryForcedBranchEndsAtTheServersBalance) {
    const Forced kinds[] = {Forced::Lose,    Forced::LineWin,   Forced::FiveOfAKind, Forced::BigWin,
                            Forced::MegaWin, Forced::FreeSpins, Forced::Bonus,       Forced::Jackpot,
                            Forced::FruitSpecial, Forced::LevelUp};
    int presented = 0;
    for (const int venue : {0, 3, 10}) {
        for (const Forced kind : kinds) {
            if (!testserver::canHave(*testserver::findVenue(venue), kind)) continue;
            SCOPED_TRACE(std::string(testserver::forcedName(kind)) + " in venue " + std::to_string(venue));
            bonusGames.clear();
            const lvtest::ShowMachine machine = enter(venue);
            ASSERT_NE(machine.show, nullptr);
            ASSERT_NE(control->spin, nullptr);
            // The first spin takes the branch; the free spins it may bring win nothing more, so that
            // the series ends with the spins it was given (the server's own draws retrigger often).
            ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + 1, venue, kind));
            for (int next = 2; next <= kLongestSeries; ++next) {
                ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + next, venue, Forced::Lose));
            }

            control->onSpinStart(0, 0);
            const bool over = nettest::stepUntil([&] {
                if (!bonusGames.empty() && engine::Director::getInstance()->getRunningScene() != control->getParent()) {
                    // The bonus game ends at once, paying nothing on top of the spin.
                    engine::Director::getInstance()->popScene();
                }
                return machine.show->settled();
            }, std::chrono::milliseconds(60000));
            spinsSent = static_cast<int>(server.journal().count("game/spin"));
            ASSERT_TRUE(over) << "stopped at step " << machine.show->state << " after " << control->spinsStarted << " spins";
            EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
            EXPECT_EQ(control->showsFinished, 1);
            EXPECT_EQ(!bonusGames.empty(), kind == Forced::Bonus);
            // Every free spin won is played, by itself, and then the series settles.
            EXPECT_EQ(control->spinsStarted, 1 + control->freeSpinsWon);
            EXPECT_EQ(control->freeSpinsWon > 0, kind == Forced::FreeSpins);
            EXPECT_EQ(NetworkData::spinResponse->freeSpinLeft, 0);

            if (venue == 0 && kind == Forced::LineWin) {
                ASSERT_FALSE(NetworkData::spinResponse->lineWinInfo.empty());
                ASSERT_TRUE(nettest::stepUntil([&] { return machine.show->timeOf(GeneralShowImpl::kLine, 2) >= 0; }));
                int lineTexts = 0;
                for (const auto& text : machine.screen->recordingInfo->texts) {
                    if (text.rfind("Line:  ", 0) == 0) ++lineTexts;
                }
                EXPECT_GE(lineTexts, 1) << "the lines take turns";
            }
            control->removeFromParent();
            t::stepFrames(1);
            control = nullptr;
            ++presented;
        }
    }
    EXPECT_GE(presented, 20);
}

}  // namespace
