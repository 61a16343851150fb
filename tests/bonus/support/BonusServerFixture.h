#pragma once

// A bonus round against the test server: a machine scene whose root is a machine controller, the
// player logged in, and the round the server holds open set by the test.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonus/BonusFactory.h"
#include "bonus/circus/CircusBonusView.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "platform/base/Create.h"
#include "platform/director/GLView.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "testserver/GameState.h"
#include "tests/net/GameCommandsFixture.h"

namespace lvtest {

using Script = std::vector<std::vector<std::int32_t>>;

// The 960 x 640 window the bonus games are laid out for, a fixed random seed and both sound switches on.
inline void setUpBonusScreen() {
    auto* view = engine::GLView::create("test");
    view->setFrameSize(960, 640);
    view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setOpenGLView(view);
    ScreenAdapter::InitAdaptingResolution();
    RandomUtil::seed(7);
    MusicPlayer::EffectEnabled = true;
    MusicPlayer::MusicEnabled = true;
}

// The way out of a test: requests still out cancelled, the scenes above the first one dropped, and
// the root the test put there removed.
inline void leaveBonusScreen(engine::Node* root) {
    NetworkHelper::Impl->cancel_all();
    engine::Director::getInstance()->popToRootScene();
    engine::testing::stepFrames(2);
    if (root) root->removeFromParent();
    engine::testing::stepFrames(1);
}

// The first node of this type on the running scene, in draw order.
template <class View>
View* findOnScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    View* found = nullptr;
    if (scene) {
        scene->visitInDrawOrder([&](engine::Node* n) {
            if (!found) found = dynamic_cast<View*>(n);
        });
    }
    return found;
}

class BonusServerFixture : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        setUpBonusScreen();
        UserData::placeId = 20000;
        SceneType::setCurrentIndex(0);
        UserData::totalWin = 0;
        UserData::bonusWin = 0;
        machine = engine::made(new GameBaseControl());
        machine->setName("machine");
        machineScene = nettest::runningScene();
        machineScene->addChild(machine);
        engine::testing::stepFrames(1);
    }
    void TearDown() override {
        leaveBonusScreen(machine);
        MusicPlayer::EffectEnabled = true;
        MusicPlayer::MusicEnabled = true;
        GameCommandsTest::TearDown();
    }

    // The server holds this round open in venue 0.
    void openRound(const Script& script, std::int32_t toWin, std::int32_t times = 1) {
        server.withState([&](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            testserver::PendingBonus bonus;
            bonus.venue = 0;
            bonus.toWin = toWin;
            bonus.times = times;
            bonus.script = script;
            a->bonus = bonus;
        });
    }
    double serverGold() {
        double gold = -1;
        server.withState([&gold](testserver::GameState& s) {
            if (testserver::Account* a = s.find(UserData::uid)) gold = a->gold;
        });
        return gold;
    }
    std::size_t clicks() { return server.journal().count("bonus/click"); }

    // The circus game over the machine, stepped until its trains have rolled in (or it went).
    CircusBonusView* startCircus(bool load = true) {
        if (load) BonusFactory::load(0);
        CircusBonusView* view = findCircus();
        EXPECT_NE(view, nullptr);
        nettest::stepUntil([&] {
            CircusBonusView* v = findCircus();
            return v == nullptr || v->isReturned() ||
                   (v->getLoading() == nullptr && v->currentTrain() && v->currentTrain()->getMenu()->isEnabled());
        });
        return findCircus();
    }
    static CircusBonusView* findCircus() { return findView<CircusBonusView>(); }
    template <class View>
    static View* findView() { return findOnScene<View>(); }
    // Taps the first untapped balloon of the current train, as a player's finger would.
    static bool tapNext(CircusBonusView* view) {
        CircusBonusTrain* train = view->currentTrain();
        if (!train || !train->getMenu()->isEnabled()) return false;
        for (int i = 0; i < CircusBonusTrain::kBalloons; ++i) {
            engine::MenuItem* item = train->item(i);
            if (item && item->isEnabled()) {
                engine::testing::tapNode(item);
                return true;
            }
        }
        return false;
    }

    GameBaseControl* machine = nullptr;
    engine::Scene* machineScene = nullptr;
};

}  // namespace lvtest
