#pragma once

// Whole spins of a machine against the test server: the real controller charges the bet, the real
// spin object sends "game/spin" and stops its reels on the reply, and a presentation plays it on a
// screen whose dialogs close by themselves.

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
#include "platform/director/GLView.h"
#include "testserver/Branches.h"
#include "testserver/Venues.h"
#include "tests/machine/support/ShowScreen.h"
#include "tests/net/GameCommandsFixture.h"

namespace lvtest {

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

class ShowServerFixture : public gamecmd::GameCommandsTest {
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
    template <class Show = TracingShow>
    ShowMachineOf<Show> enter(int venue, GameBaseSpin* (*makeSpin)(GameBaseControl*)) {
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
        const ShowMachineOf<Show> machine = equipForShow<Show>(control, true, makeSpin);
        nettest::runningScene()->addChild(control);
        engine::testing::stepFrames(1);
        return machine;
    }

    // A button spin, stepped until the presentation has settled (a bonus game ends at once, paying
    // nothing on top of the spin); false when it did not.
    template <class Show>
    bool spinToSettlement(const ShowMachineOf<Show>& machine) {
        control->onSpinStart(0, 0);
        const bool over = nettest::stepUntil([&] {
            if (!bonusGames.empty() && engine::Director::getInstance()->getRunningScene() != control->getParent()) {
                engine::Director::getInstance()->popScene();
            }
            return machine.show->settled();
        }, std::chrono::milliseconds(60000));
        spinsSent = static_cast<int>(server.journal().count("game/spin"));
        return over;
    }

    // The machine leaves the scene.
    void leave() {
        control->removeFromParent();
        engine::testing::stepFrames(1);
        control = nullptr;
    }

    std::vector<int> bonusGames;
    ServerControl* control = nullptr;
    int spinsSent = 0;
};

}  // namespace lvtest
