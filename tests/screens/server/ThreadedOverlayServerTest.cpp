// The overlays of a machine screen against the test server, on the branches it forces: the real
// controller, standard reels and presentation, and the screen's real celebrations, five-of-a-kind
// and free-spin overlays, free-spin box and level-up dialog, each tapped through as a player would.
// After every overlay the presentation goes on; after each settlement the top bar shows the server's
// gold.

#include <set>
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
#include "machine/view/FreeSpinBox.h"
#include "platform/director/GLView.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "screens/LevelUpDialog.h"
#include "testserver/Branches.h"
#include "testserver/Venues.h"
#include "tests/machine/support/ShowScreen.h"
#include "tests/net/GameCommandsFixture.h"
#include "tests/screens/support/OverlayFixture.h"

namespace {

using testserver::Forced;
namespace t = engine::testing;

// More spins than any award of free spins brings.
constexpr int kLongestSeries = 40;

class OverlayServerTest : public gamecmd::GameCommandsTest {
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
        TopPanel::getInstance()->setParentAndzOrder(nettest::runningScene(), 500);
        AllFlyingManager::getInstance()->setParentAndzOrder(nettest::runningScene(), 601);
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

    // A machine of the venue on the running scene with the screen's real overlays, at the lowest bet.
    void enter(int venue) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        // The lowest bet of the login's table, as the server reads the bet index.
        UserData::betId = 0;
        UserData::refreshBet();
        server.scenario().clear();
        server.withState([](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            if (!a) return;
            a->freeSpins.clear();
            a->bonus.reset();
        });
        control = engine::made(new AbstractControl());
        screen = lvtest::OverlayScreen::create(control);
        control->view = screen;
        control->addChild(screen);
        control->setSpin(GeneralSpinImpl::create(control));
        show = lvtest::TracingShow::create(control);
        control->show = show;
        control->addChild(show);
        TopPanel::getInstance()->setParentAndzOrder(screen, 500);
        AllFlyingManager::getInstance()->setParentAndzOrder(screen, 601);
        nettest::runningScene()->addChild(control);
        t::stepFrames(1);
    }

    // What a player does in one frame: a tap that ends a count, or collect once the level-up's
    // buttons are in; the self-closing overlays need nothing. Notes every overlay it saw open.
    void play() {
        for (DialogDelegate* dialog : {screen->jackpotDialog, screen->megaWinDialog, screen->bigWinDialog,
                                       screen->fruitSpecialDialog, screen->specialWinDialog, screen->fiveOfAKindDialog,
                                       screen->freeSpinDialog, screen->levelUpDialog}) {
            auto* plane = dynamic_cast<PlaneDialog*>(dialog);
            if (!plane || !plane->isShown() || !plane->getParent()) continue;
            seen.insert(plane->getName());
            if (plane == screen->levelUpDialog) {
                auto* levelUp = dynamic_cast<LevelUpDialog*>(plane);
                if (levelUp->getMenu()->isVisible() && levelUp->getMenu()->getOpacity() == 255) {
                    t::tapNode(levelUp->getCollectButton());
                }
            } else if (plane->isReady()) {
                t::tap(engine::Vec2(480, 320));
            }
        }
        if (screen->freeSpinBox && screen->freeSpinBox->isShown()) boxOpened = true;
    }
    bool anyOverlayOpen() const {
        for (DialogDelegate* dialog : {screen->jackpotDialog, screen->megaWinDialog, screen->bigWinDialog,
                                       screen->fruitSpecialDialog, screen->specialWinDialog, screen->fiveOfAKindDialog,
                                       screen->freeSpinDialog, screen->levelUpDialog}) {
            if (dialog && dialog->getParent()) return true;
        }
        return false;
    }

    std::vector<int> bonusGames;
    AbstractControl* control = nullptr;
    lvtest::OverlayScreen* screen = nullptr;
    lvtest::TracingShow* show = nullptr;
    std::set<std::string> seen;
    bool boxOpened = false;
    int spinsSent = 0;
};

TEST_F(OverlayServerTest, EachOverlayLetsThePresentationGoOnToTheServersBalance) {
    struct Case {
        int venue;
        Forced kind;
        const char* overlay;
    };
    const Case cases[] = {
        {0, Forced::BigWin, "BigWinDialog"},
        {0, Forced::MegaWin, "MegaWinDialog"},
        {0, Forced::FiveOfAKind, "FiveWinDialog"},
        {0, Forced::FreeSpins, "FreeSpinDialog"},
        {0, Forced::Jackpot, "JackpotDialog"},
        {0, Forced::LevelUp, "LevelUpDialog"},
        {3, Forced::FruitSpecial, "FruitSpecialWinDialog"},
        {10, Forced::FruitSpecial, "AquariumSpecialWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(testserver::forcedName(c.kind)) + " in venue " + std::to_string(c.venue));
        ASSERT_TRUE(testserver::canHave(*testserver::findVenue(c.venue), c.kind));
        seen.clear();
        boxOpened = false;
        enter(c.venue);
        // The first spin takes the branch; free spins it brings win nothing more.
        ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + 1, c.venue, c.kind));
        for (int next = 2; next <= kLongestSeries; ++next) {
            ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + next, c.venue, Forced::Lose));
        }
        const int levelBefore = UserData::level;

        control->onSpinStart(0, 0);
        const bool over = nettest::stepUntil(
            [&] {
                play();
                return show->settled() && !anyOverlayOpen();
            },
            std::chrono::milliseconds(60000));
        spinsSent = static_cast<int>(server.journal().count("game/spin"));
        ASSERT_TRUE(over) << "stopped at step " << show->state;
        EXPECT_TRUE(seen.count(c.overlay)) << "the branch's overlay opened";
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        if (c.kind == Forced::FreeSpins) {
            EXPECT_TRUE(boxOpened);
            EXPECT_TRUE(nettest::stepUntil([&] { return !screen->freeSpinBox->isShown(); }))
                << "the box closes after the series";
        }
        if (c.kind == Forced::LevelUp) {
            EXPECT_GT(UserData::level, levelBefore);
        }
        // The coins land and the counter comes to rest at the server's figure.
        const double gold = serverGold();
        EXPECT_TRUE(nettest::stepUntil([&] {
            t::stepFrames(5);
            return TopPanel::getInstance()->getGoldShown() == gold;
        }))
            << "shown " << TopPanel::getInstance()->getGoldShown() << ", server " << gold;

        TopPanel::getInstance()->setParentAndzOrder(nettest::runningScene(), 500);
        AllFlyingManager::getInstance()->setParentAndzOrder(nettest::runningScene(), 601);
        control->removeFromParent();
        t::stepFrames(1);
        control = nullptr;
        screen = nullptr;
    }
}

}  // namespace
