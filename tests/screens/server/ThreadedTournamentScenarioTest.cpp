// Venue 1000's tournament screen against the local test server, entered through the rooms' entry
// dialog as the tournament building does: when the server's clock passes the round's end, the next
// refresh changes the round, the screen asks how the player did, offers the prize, and the claim
// pays it once; the gold shown is the server's, on a plain spin and on auto spin alike.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/RoadObserver.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/dialog/SaleOfferDialog.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/navigation/GameManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/AbstractControl.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/RefPtr.h"
#include "net/dao/lumenvale_types.h"
#include "platform/base/WallClock.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Menu.h"
#include "platform/testing/EngineDriver.h"
#include "screens/LevelUpDialog.h"
#include "screens/tournament/ChampionEndDialog.h"
#include "screens/tournament/ChampionEntryDialog.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/ChampionViewImpl.h"
#include "testserver/GameState.h"
#include "testserver/Scenario.h"
#include "tests/app/support/RoadFixture.h"

namespace {

namespace t = engine::testing;
namespace dao = com::brightharbor::lumenvale::dao::thrift;
using testserver::Economy;

class TournamentScenarioTest : public lvtest::RoadFixture {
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
    int serverSerial() {
        return server.withState([](testserver::GameState& s) { return s.champSerial(1000); });
    }
    int spinsSent() { return static_cast<int>(server.journal().count("champ/spin")); }
    static bool idle(GameBaseControl* m) {
        auto* reels = dynamic_cast<AbstractControl*>(m);
        return reels && reels->idle;
    }
    static bool atRest(TopPanel* bar) {
        FlyingGold* coins = AllFlyingManager::getInstance()->getFlyingGold();
        return bar->getGoldNumber()->getNumberOfRunningActions() == 0 && coins->getNumberOfRunningActions() == 0 &&
               coins->getPool().usedCount() == 0;
    }
    // What a player does about a new player's level-ups: collect, close the offer.
    static void answerDialogs(GameBaseControl* m) {
        auto* levelUp = dynamic_cast<LevelUpDialog*>(m->view->levelUpDialog);
        if (levelUp && levelUp->isShown() && !levelUp->isDismissing() && levelUp->getMenu()->isVisible() &&
            levelUp->getMenu()->getOpacity() >= 255) {
            t::tapNode(levelUp->getCollectButton());
        }
        SaleOfferDialog* sale = TopPanel::getInstance()->getSaleDialog();
        if (sale && sale->isShown()) sale->dismiss();
    }

    // Room 0 entered from the world map through its entry dialog; the tournament screen, idle.
    void enterRoom() {
        ChampionEntryDialog* dialog = ChampionEntryDialog::create(RoadObserver::sceneRoot(), Constant::dialogzOrder);
        ASSERT_NE(dialog, nullptr);
        const engine::RefPtr<ChampionEntryDialog> keep(dialog);
        dialog->show();
        ASSERT_TRUE(stepUntil([dialog] { return dialog->isFresh() && !dialog->isAnimating(); }));
        ASSERT_TRUE(dialog->getEnterButton(0)->isEnabled());
        t::tapNode(dialog->getEnterButton(0));
        dialog->reset();
        dialog->removeFromParent();
        ASSERT_TRUE(stepUntil([] { return RoadObserver::machineOnScreen() && idle(RoadObserver::machineOnScreen()); }, 60));
        m = RoadObserver::machineOnScreen();
        screen = dynamic_cast<ChampionViewImpl*>(m->view);
        show = dynamic_cast<GeneralShowImpl*>(m->show);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(show, nullptr);
    }
    // The round serial the latest "champ/refresh" was sent under.
    int lastRefreshSerial() {
        const auto entry = server.journal().last("champ/refresh");
        dao::SimpleRequest request;
        if (!entry || !entry->decode(request)) return -1;
        return request.inum1;
    }
    bool settled(int spins) {
        return spinsSent() >= spins && show->state >= GeneralShowImpl::kSettle && !show->balancePending;
    }
    // One button spin, played to its settlement: the player is ranked in the round.
    void spinOnce() {
        const int before = spinsSent();
        screen->clickSpinButton(nullptr);
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return settled(before + 1) && idle(m);
        }, 60));
    }
    // The server's clock past the round's end; the screen's next refresh learns of it.
    void endRound() {
        roundLeft = UserData::serialId;
        ASSERT_EQ(roundLeft, serverSerial());
        server.withState([](testserver::GameState& s) { s.advance(Economy::kChampDurationMs); });
    }
    // The round's end, then the prize the server ranks the player with.
    void waitForPrize() {
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return screen->endDialog->isShowing() && screen->endDialog->getType() == ChampionEndDialog::ChampEnd;
        }, 60));
        EXPECT_TRUE(stepUntil([&] {
            return server.journal().count("champ/info") >= 1 && server.journal().count("champ/result") >= 1;
        }));
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return screen->endDialog->isShowing() && screen->endDialog->getType() == ChampionEndDialog::HasPrize &&
                   !screen->endDialog->isAnimating();
        }, 60));
        const double pool = server.withState([this](testserver::GameState& s) { return s.champPoolOf(1000, roundLeft); });
        EXPECT_GT(pool, 0.0);
        EXPECT_GT(screen->endDialog->getArguments().second, 0);
        EXPECT_GT(screen->endDialog->getArguments().first, 0);
        prize = screen->endDialog->getArguments().second;
    }
    // Claim pressed, until its reply closed the dialog; the server paid the prize shown.
    void claim() {
        const double before = serverGold();
        t::tapNode(screen->endDialog->getButton(ChampionEndDialog::Claim));
        ASSERT_TRUE(stepUntil([&] {
            answerDialogs(m);
            return server.journal().count("champ/take") == 1 && !screen->endDialog->isShowing();
        }, 30));
        EXPECT_DOUBLE_EQ(serverGold(), before + prize);
    }

    GameBaseControl* m = nullptr;
    ChampionViewImpl* screen = nullptr;
    GeneralShowImpl* show = nullptr;
    int roundLeft = 0;
    int prize = 0;
};

TEST_F(TournamentScenarioTest, ARoundThatEndsOnTheServerIsToldClaimedOnceAndTheNextRoundRuns) {
    enterRoom();
    if (HasFatalFailure()) return;
    spinOnce();
    if (HasFatalFailure()) return;
    endRound();
    waitForPrize();
    if (HasFatalFailure()) return;
    // The round change took the server's new round, told by the refresh tagged with the round left.
    EXPECT_EQ(UserData::serialId, serverSerial());
    EXPECT_NE(UserData::serialId, roundLeft);
    EXPECT_EQ(server.journal().count("champ/info"), 1u);
    EXPECT_EQ(server.journal().count("champ/result"), 1u);
    EXPECT_EQ(lastRefreshSerial(), roundLeft);
    claim();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return atRest(TopPanel::getInstance()); }));
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), serverGold());
    // Paid once: another minute on the screen sends no second claim and changes no round again.
    const double paid = serverGold();
    t::stepSeconds(60);
    EXPECT_EQ(server.journal().count("champ/take"), 1u);
    EXPECT_EQ(server.journal().count("champ/info"), 1u);
    EXPECT_DOUBLE_EQ(serverGold(), paid);
    EXPECT_GE(server.journal().count("champ/refresh"), 3u);
    EXPECT_EQ(lastRefreshSerial(), UserData::serialId);
    // The panel's clock runs to the new round's end.
    const std::int64_t end = server.withState([](testserver::GameState& s) {
        return s.champStart(1000) + Economy::kChampDurationMs - s.now();
    });
    ASSERT_FALSE(ChampionRanking::champEndTimes.empty());
    EXPECT_NEAR(static_cast<double>(ChampionRanking::champEndTimes[0] - engine::WallClock::nowMillis()),
                static_cast<double>(end), 2000.0);
    EXPECT_GT(end, Economy::kChampDurationMs - 120000);
}

TEST_F(TournamentScenarioTest, AClaimOnAutoSpinShowsTheServersGoldAfterTheNextSettlement) {
    enterRoom();
    if (HasFatalFailure()) return;
    spinOnce();
    if (HasFatalFailure()) return;
    endRound();
    screen->holdSpineButton(nullptr);
    ASSERT_TRUE(screen->autoSpin);
    waitForPrize();
    if (HasFatalFailure()) return;
    // The run goes on under the dialog: the claim lands between spins of it.
    EXPECT_TRUE(screen->autoSpin);
    EXPECT_GT(spinsSent(), 1);
    claim();
    if (HasFatalFailure()) return;
    const int atClaim = spinsSent();
    ASSERT_TRUE(stepUntil([&] {
        answerDialogs(m);
        if (!screen->autoSpin && idle(m) && screen->buttonEnabled) screen->holdSpineButton(nullptr);
        return settled(atClaim + 1);
    }, 60));
    EXPECT_TRUE(stepUntil([&] {
        answerDialogs(m);
        return UserData::gold == serverGold() || spinsSent() > atClaim + 1;
    }));
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    screen->clickAutoSpinButton(nullptr);
    ASSERT_TRUE(stepUntil([&] {
        answerDialogs(m);
        return idle(m) && atRest(TopPanel::getInstance());
    }, 60));
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), serverGold());
    EXPECT_EQ(server.journal().count("champ/take"), 1u);
}

// A malformed room record from the server: the command it spoils, how, and what the screen logs.
struct MalformedRoom {
    const char* name;
    const char* command;
    testserver::Damage damage;
    const char* logged;
};

void PrintTo(const MalformedRoom& room, std::ostream* out) { *out << room.name; }

class MalformedRoomTest : public TournamentScenarioTest, public ::testing::WithParamInterface<MalformedRoom> {};

// Each is logged and leaves a screen that plays: the room is entered, a spin settles on the server's
// gold, and the round's end is still told and claimed.
TEST_P(MalformedRoomTest, IsLoggedAndLeavesAScreenThatPlays) {
    const MalformedRoom& c = GetParam();
    ASSERT_TRUE(server.scenario().damage(c.command, 0, c.damage));
    engine::SystemLog::setCapturing(true);
    engine::SystemLog::takeCaptured();
    enterRoom();
    if (HasFatalFailure()) return;
    spinOnce();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return atRest(TopPanel::getInstance()); }));
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    endRound();
    waitForPrize();
    if (HasFatalFailure()) return;
    claim();
    if (HasFatalFailure()) return;
    bool logged = false;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        logged = logged || record.text.find(c.logged) != std::string::npos;
    }
    EXPECT_TRUE(logged) << "no \"" << c.logged << "\" in the log";
    engine::SystemLog::setCapturing(false);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, MalformedRoomTest,
    ::testing::Values(
        MalformedRoom{"OneRoom", "champ/select", testserver::Damage::OneRoom, "champ/select lists 1 rooms, not 2"},
        MalformedRoom{"TwoShares", "champ/select", testserver::Damage::OneRoom, "has 2 prize shares, not 3"},
        MalformedRoom{"NoRooms", "champ/select", testserver::Damage::NoRooms, "champ/select lists 0 rooms, not 2"},
        MalformedRoom{"NoAwardRank", "champ/enter", testserver::Damage::NoAwardRank, "without award ranks"},
        MalformedRoom{"ZeroMinutes", "champ/enter", testserver::Damage::ZeroMinutes, "a tournament round of 0 minutes"},
        MalformedRoom{"ZeroMinutesAfterTheChange", "champ/info", testserver::Damage::ZeroMinutes,
                      "a tournament round of 0 minutes"}),
    [](const ::testing::TestParamInfo<MalformedRoom>& room) { return std::string(room.param.name); });

}  // namespace
