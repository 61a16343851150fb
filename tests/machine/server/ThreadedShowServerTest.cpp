// The standard presentation on the results the test server sends for forced branches, fetched by the
// real spin handler: whatever the branch, the presentation ends with the player's gold at the
// server's balance, and a line win's lines then take turns.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fly/AllFlyingManager.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "net/handlers/SpinHandler.h"
#include "platform/director/GLView.h"
#include "testserver/Branches.h"
#include "testserver/Venues.h"
#include "tests/machine/support/ShowScreen.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Forced;
namespace t = engine::testing;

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

    // One spin of the venue on the branch, its reply fitted and classified as the reels do it.
    void spin(int venue, Forced kind) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        UserData::bets = 10;
        UserData::totalBet = 10 * SceneType::_currentPtr->lines;
        server.scenario().clear();
        server.withState([](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            a->freeSpins.clear();
            a->bonus.reset();
        });
        ASSERT_TRUE(server.scenario().force("game/spin", 0, venue, kind));
        ASSERT_EQ(run([](auto cb) { return SpinHandler::send(cb, nullptr); }).status, 0);
        ASSERT_TRUE(NetworkData::spinResponse);
        SpinReplyCheck::fit(*NetworkData::spinResponse);
        EvaluatorImpl::Instance->anlyze();
    }

    std::vector<int> bonusGames;
};

TEST_F(ShowServerTest, EveryForcedBranchEndsAtTheServersBalance) {
    const Forced kinds[] = {Forced::Lose,    Forced::LineWin, Forced::FiveOfAKind, Forced::BigWin,
                            Forced::MegaWin, Forced::FreeSpins, Forced::Bonus,     Forced::Jackpot,
                            Forced::FruitSpecial, Forced::LevelUp};
    int presented = 0;
    for (const int venue : {0, 3, 10}) {
        for (const Forced kind : kinds) {
            if (!testserver::canHave(*testserver::findVenue(venue), kind)) continue;
            SCOPED_TRACE(std::string(testserver::forcedName(kind)) + " in venue " + std::to_string(venue));
            bonusGames.clear();
            auto* control = lvtest::RecordingControl::create();
            const lvtest::ShowMachine machine = lvtest::equipForShow(control, true);
            ASSERT_NE(machine.show, nullptr);
            nettest::runningScene()->addChild(control);
            t::stepFrames(1);

            spin(venue, kind);
            if (HasFatalFailure()) return;
            UserData::bonusWin = 0;
            machine.show->beginShow();
            const bool over = nettest::stepUntil([&] {
                if (!bonusGames.empty() && engine::Director::getInstance()->getRunningScene() != control->getParent()) {
                    // The bonus game ends at once, paying nothing on top of the spin.
                    engine::Director::getInstance()->popScene();
                }
                return machine.show->settled() || control->spinsStarted > 0;
            });
            ASSERT_TRUE(over) << "stopped at step " << machine.show->state;
            EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
            EXPECT_EQ(!bonusGames.empty(), kind == Forced::Bonus);
            EXPECT_EQ(control->spinsStarted > 0, kind == Forced::FreeSpins) << "a free spin follows its award";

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
            ++presented;
        }
    }
    EXPECT_GE(presented, 20);
}

}  // namespace
