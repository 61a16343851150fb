// The card table against the test server: venue 6's own controller, card screen, spin object and
// presentation, as the venue is assembled. An auto run settles at the server's gold after every
// spin, and a spoilt reply is fitted (logged) before the cards turn, so the presentation still runs
// and the machine comes back to the player.

#include <algorithm>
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
#include "machine/control/AbstractCasinoControl.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/venues/ControlFactory.h"
#include "machine/venues/VenueAssembly.h"
#include "platform/director/GLView.h"
#include "platform/scene/Menu.h"
#include "screens/Card.h"
#include "screens/CasinoViewImpl.h"
#include "screens/LevelUpDialog.h"
#include "testserver/Scenario.h"
#include "tests/net/GameCommandsFixture.h"
#include "tests/screens/support/OverlayFixture.h"

namespace {

using testserver::Damage;
namespace t = engine::testing;

// It is used as the index for SceneType and ControlFactory and is added to 20000 for
// UserData::placeId, so this venue's place id is 20006.
constexpr int kCasino = 6;

// The screen factory and the bonus-game hook are globals: SetUp replaces them and TearDown undoes
// that. The machine is made by enter(), which a test may call again once it has removed the
// previous one.
class CasinoServerTest : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // set-up would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        auto* view = engine::GLView::create("test");
        view->setFrameSize(960, 640);
        // Frame and design size are equal, so the scale is 1:1 and the tap at (480, 320) in play()
        // hits the middle of the window.
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        ScreenAdapter::InitAdaptingResolution();
        savedScreens = VenueAssembly::screens;
        VenueAssembly::screens.casino = &CasinoViewImpl::create;
        // Only notes the id instead of opening a scene, so a test can check that no bonus game was
        // asked for.
        GameManager::scenes.bonusGame = [this](int id) { bonusGames.push_back(id); };
        TopPanel::getInstance()->setParentAndzOrder(nettest::runningScene(), 500);
        // 601 is above the top bar's 500, so the coins are drawn over the bar.
        AllFlyingManager::getInstance()->setParentAndzOrder(nettest::runningScene(), 601);
    }
    void TearDown() override {
        // Still set when a test ended early with its machine on the scene; null if enter() never
        // ran or the test removed the machine itself.
        if (control) control->removeFromParent();
        // The hook captures this fixture and must not outlive it.
        GameManager::scenes.bonusGame = nullptr;
        VenueAssembly::screens = savedScreens;
        NetworkHelper::Impl->cancel_all();
        TutorialManager::destroyInstance();
        StaticAutoRelease::purge();
        TopPanel::destroyInstance();
        AllFlyingManager::destroyInstance();
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    // Returns -1 when the server has no account for the uid, which keeps that case apart from an
    // empty balance of 0.
    double serverGold() {
        double gold = -1;
        server.withState([&gold](testserver::GameState& s) {
            if (testserver::Account* a = s.find(UserData::uid)) gold = a->gold;
        });
        return gold;
    }

    // The card machine on the running scene, at the lowest bet, its first deal landed.
    void enter() {
        UserData::placeId = 20000 + kCasino;
        SceneType::setCurrentIndex(kCasino);
        UserData::betId = 0;
        UserData::refreshBet();
        // Drops the rules an earlier pass of a test set, so the machine is entered on plain
        // replies.
        server.scenario().clear();
        control = dynamic_cast<AbstractCasinoControl*>(ControlFactory::create(kCasino));
        ASSERT_NE(control, nullptr);
        screen = dynamic_cast<CasinoViewImpl*>(control->view);
        show = dynamic_cast<CasinoShowImpl*>(control->show);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(show, nullptr);
        nettest::runningScene()->addChild(control);
        ASSERT_TRUE(nettest::stepUntil([this] { return screen->buttonEnabled; }));
    }

    // What a player does in one frame: taps a celebration once it counted, collects a level-up.
    void play() {
        for (DialogDelegate* dialog : {screen->megaWinDialog, screen->bigWinDialog, screen->fiveOfAKindDialog,
                                       screen->levelUpDialog}) {
            // The cast gives null for an overlay the screen does not have, so such a one is
            // skipped together with those that are hidden or off the scene.
            auto* plane = dynamic_cast<PlaneDialog*>(dialog);
            if (!plane || !plane->isShown() || !plane->getParent()) continue;
            if (plane == screen->levelUpDialog) {
                auto* levelUp = dynamic_cast<LevelUpDialog*>(plane);
                // The collect button is tapped only once its menu is fully faded in.
                if (levelUp->getMenu()->isVisible() && levelUp->getMenu()->getOpacity() == 255) {
                    t::tapNode(levelUp->getCollectButton());
                }
            } else if (plane->isReady()) {
                t::tap(engine::Vec2(480, 320));
            }
        }
    }
    // The spin's balances are settled and the winning lines, if any, go round.
    bool settled() const { return show->running && show->state >= CasinoShowImpl::kLine && !show->balancePending; }
    // The count only grows while the journal is not cleared, so a test that plays several spins
    // compares it with a figure taken before the spin.
    int spinsSent() { return static_cast<int>(server.journal().count("game/spin")); }
    bool allFaceUp() const {
        return std::all_of(screen->cards.begin(), screen->cards.end(), [](const Card* c) { return c->faceUp; });
    }

    VenueAssembly::Screens savedScreens;
    std::vector<int> bonusGames;
    // screen and show are taken from this machine in enter(). They are not reset when it is
    // removed, so enter() has to run before they are used again.
    AbstractCasinoControl* control = nullptr;
    CasinoViewImpl* screen = nullptr;
    CasinoShowImpl* show = nullptr;
};

TEST_F(CasinoServerTest, TenAutoSpinsEachSettleAtTheServersGold) {
    enter();
    screen->holdSpineButton(nullptr);
    ASSERT_TRUE(screen->autoSpin);
    int checked = 0;
    // The top bar comes to rest at the settled gold before the next spin takes its bet.
    double target = -1;
    // Starts true because no settled gold precedes the first spin; target at -1 keeps the
    // comparison below off until then.
    bool shown = true;
    const bool ran = nettest::stepUntil(
        [&] {
            play();
            // Tested before the block below moves target on, so the gold of one spin is looked for
            // right up to the settlement of the next.
            if (target >= 0 && TopPanel::getInstance()->getGoldShown() == target) shown = true;
            // Counts each settlement once: with 3 checked, a fourth request must be in the
            // journal, so the state left by the third spin is not taken again.
            if (spinsSent() > checked && settled() && allFaceUp()) {
                EXPECT_TRUE(shown) << "before spin " << checked + 1 << " the top bar never showed " << target;
                ++checked;
                target = serverGold();
                shown = false;
                EXPECT_DOUBLE_EQ(UserData::gold, target) << "after spin " << checked;
            }
            // After the tenth settlement the run goes on until the bar has shown that spin's gold
            // too.
            return checked >= 10 && shown;
        },
        std::chrono::milliseconds(120000));
    ASSERT_TRUE(ran) << "spins settled: " << checked << ", sent: " << spinsSent();
    screen->clickAutoSpinButton(nullptr);
    EXPECT_FALSE(screen->autoSpin);
    EXPECT_TRUE(bonusGames.empty()) << "only the guess button opens the card game";
}

TEST_F(CasinoServerTest, ASpoiltReplyIsFittedAndTheCardsTurnAndThePresentationRuns) {
    const Damage damages[] = {Damage::MissingColumn, Damage::ShortColumn, Damage::ForeignSymbol, Damage::LineOutOfTable,
                              Damage::JackpotWithoutLines};
    for (Damage damage : damages) {
        SCOPED_TRACE(std::string(testserver::damageName(damage)));
        enter();
        // Has to follow enter(), which clears the scenario.
        ASSERT_TRUE(server.scenario().damage("game/spin", 0, damage));
        // Throws away what was logged during entry, so the errors looked at below belong to this
        // spin.
        engine::SystemLog::takeCaptured();
        const int sent = spinsSent();
        screen->clickSpinButton(nullptr);
        const bool over = nettest::stepUntil(
            [&] {
                play();
                // The new request is required first, since the journal still holds the spins of
                // earlier passes; enabled buttons mean the player has the machine back.
                return spinsSent() > sent && settled() && screen->buttonEnabled;
            },
            std::chrono::milliseconds(30000));
        ASSERT_TRUE(over) << "stopped at step " << show->state;
        EXPECT_TRUE(allFaceUp());
        for (const Card* card : screen->cards) {
            // Whatever the reply lacked, each card must have a face with a rank from 2 to 14, both
            // ends included.
            ASSERT_NE(card->face, nullptr);
            EXPECT_GE(card->face->rank, 2);
            EXPECT_LE(card->face->rank, 14);
        }
        const auto errors = gamecmd::errorLines();
        // No fitting message is demanded for a jackpot without lines; that reply has to pass the
        // other checks only.
        if (damage != Damage::JackpotWithoutLines) {
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
                return line.find("spin reply fitted to venue 6") != std::string::npos;
            }));
        }
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        // The next spin plays as ever.
        server.scenario().clear();
        const int again = spinsSent();
        screen->clickSpinButton(nullptr);
        EXPECT_TRUE(nettest::stepUntil([&] {
            play();
            return spinsSent() > again && settled() && allFaceUp();
        }));
        // The machine goes and one frame is stepped before the next pass builds another; the null
        // pointer keeps TearDown from removing it a second time.
        control->removeFromParent();
        t::stepFrames(1);
        control = nullptr;
    }
}

}  // namespace
