// Whole spins of the cascade, experience and tournament machines against the test server: the real
// controller and spin object send the venue's spin command, the reels stop on the reply, and the
// venue's presentation plays it on a screen whose dialogs close by themselves. The cascade shows
// every result of the chain the server sent on the reels before presenting it, the experience
// machines fly the experience symbol, and every machine ends at the server's balance; a tournament
// spin leaves the standings the server sent with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/data/UserData.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/Wheel1.h"
#include "machine/show/ChampionShowImpl.h"
#include "machine/show/HasexpShowImpl.h"
#include "machine/show/NinjaShowImpl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/spin/NinjaSpinImpl.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "testserver/Records.h"
#include "tests/machine/support/ShowServerFixture.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Forced;

GameBaseSpin* standardReels(GameBaseControl* control) { return GeneralSpinImpl::create(control); }
GameBaseSpin* ninjaReels(GameBaseControl* control) { return NinjaSpinImpl::create(control); }

std::vector<std::vector<int>> reelsOf(const GameBaseControl& control) {
    std::vector<std::vector<int>> shown;
    const auto* reels = dynamic_cast<const GeneralSpinImpl*>(control.spin);
    if (!reels) return shown;
    for (int reel = 0; reel < reels->reelCount; ++reel) {
        std::vector<int> column;
        const Wheel1* wheel = reels->wheelAt(reel);
        for (int order = 1; order <= wheel->rows(); ++order) column.push_back(wheel->itemAtOrder(order)->symbol);
        shown.push_back(column);
    }
    return shown;
}

std::vector<std::vector<int>> slotOf(const com::brightharbor::lumenvale::dao::thrift::SpinResponse& r) {
    std::vector<std::vector<int>> slot;
    for (const auto& column : r.slot) slot.emplace_back(column.begin(), column.end());
    return slot;
}

// The cascade presentation, noting the result it presents as each begins.
class WatchingNinjaShow : public lvtest::TracingShowOf<NinjaShowImpl> {
public:
    static WatchingNinjaShow* create(GameBaseControl* control) {
        return engine::made(new WatchingNinjaShow(), [control](WatchingNinjaShow* s) { return s->initWithControl(control); });
    }
    void dispatchCenter() override {
        if (running && state == kStart) presented.push_back(slotOf(*NetworkData::spinResponse));
        TracingShowOf::dispatchCenter();
    }
    std::vector<std::vector<std::vector<int>>> presented;
};

class VariantServerTest : public lvtest::ShowServerFixture {
protected:
    // A button spin of the cascade, stepped until it has settled; every grid the reels came to show
    // on the way is kept.
    bool spinChainToSettlement(const lvtest::ShowMachineOf<WatchingNinjaShow>& machine) {
        seen.clear();
        control->onSpinStart(0, 0);
        return nettest::stepUntil([&] {
            const auto reels = reelsOf(*control);
            if (seen.empty() || seen.back() != reels) seen.push_back(reels);
            if (!bonusGames.empty() && engine::Director::getInstance()->getRunningScene() != control->getParent()) {
                engine::Director::getInstance()->popScene();
            }
            return machine.show->settled();
        }, std::chrono::milliseconds(60000));
    }
    bool wasSeen(const std::vector<std::vector<int>>& grid) const {
        return std::find(seen.begin(), seen.end(), grid) != seen.end();
    }
    std::vector<std::vector<std::vector<int>>> seen;
};

TEST_F(VariantServerTest, ForcedChainsShowEveryResultAndSettleAtTheServersBalance) {
    for (const int length : {1, 2, 3}) {
        SCOPED_TRACE("a chain of " + std::to_string(length));
        bonusGames.clear();
        const auto machine = enter<WatchingNinjaShow>(9, &ninjaReels);
        ASSERT_NE(machine.show, nullptr);
        ASSERT_TRUE(server.scenario().force("game/ninja", 0, 9, Forced::NinjaChain, length));
        ASSERT_TRUE(spinChainToSettlement(machine)) << "stopped at step " << machine.show->state;
        ASSERT_TRUE(NetworkData::spinResponseList);
        const auto& chain = NetworkData::spinResponseList->responseList;
        ASSERT_EQ(static_cast<int>(chain.size()), length);
        // Each result is presented in turn, and the reels come to show it: the first where they
        // stopped, the others once the cleared row has dropped in.
        ASSERT_EQ(machine.show->presented.size(), chain.size());
        engine::testing::stepSeconds(1);
        seen.push_back(reelsOf(*control));
        for (std::size_t k = 0; k < chain.size(); ++k) {
            SCOPED_TRACE("result " + std::to_string(k));
            EXPECT_EQ(machine.show->presented[k], slotOf(chain[k]));
            EXPECT_TRUE(wasSeen(slotOf(chain[k])));
        }
        EXPECT_EQ(seen.back(), slotOf(chain.back()));
        double wins = 0;
        for (const auto& r : chain) wins += r.spinWin;
        EXPECT_DOUBLE_EQ(UserData::totalWin, wins);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        EXPECT_EQ(control->showsFinished, 1);
        leave();
    }
}

TEST_F(VariantServerTest, TheExperienceSymbolFliesAndTheSpinSettlesAtTheServersBalance) {
    // Venue 2 takes its own screen; the presentation plays on the test screen in both.
    for (const int venue : {2, 5}) {
        SCOPED_TRACE(venue);
        const auto machine = enter<lvtest::TracingShowOf<HasexpShowImpl>>(venue, &standardReels);
        ASSERT_NE(machine.show, nullptr);
        ASSERT_TRUE(server.scenario().force("game/spin", 0, venue, Forced::ExpSymbol));
        ASSERT_TRUE(spinToSettlement(machine)) << "stopped at step " << machine.show->state;
        EXPECT_TRUE(machine.show->reached(HasexpShowImpl::kExpAddEnd));
        EXPECT_EQ(reelsOf(*control), slotOf(*NetworkData::spinResponse));
        EXPECT_DOUBLE_EQ(UserData::experience, NetworkData::spinResponse->experience);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        leave();
    }
}

TEST_F(VariantServerTest, ATournamentSpinKeepsTheStandingsItBroughtAndTellsTheScreenOnce) {
    for (const Forced kind : {Forced::LineWin, Forced::Bonus, Forced::Lose}) {
        SCOPED_TRACE(std::string(testserver::forcedName(kind)));
        bonusGames.clear();
        server.withState([](testserver::GameState& s) { UserData::serialId = s.champSerial(1000); });
        NetworkData::refreshChampResponse.reset();
        int refreshes = 0;
        auto* listener = engine::EventListenerCustom::create(ChampionShowImpl::kRefreshEvent,
                                                             [&refreshes](engine::EventCustom*) { ++refreshes; });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        const auto machine = enter<lvtest::TracingShowOf<ChampionShowImpl>>(1000, &standardReels);
        ASSERT_NE(machine.show, nullptr);
        ASSERT_TRUE(server.scenario().force("champ/spin", 0, 1000, kind));
        ASSERT_TRUE(spinToSettlement(machine)) << "stopped at step " << machine.show->state;
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(!bonusGames.empty(), kind == Forced::Bonus);
        ASSERT_TRUE(NetworkData::refreshChampResponse);
        std::vector<std::uint8_t> expected;
        server.withState([&expected](testserver::GameState& s) {
            if (const testserver::Account* a = s.find(UserData::uid)) {
                auto standings = testserver::records::champStandings(s, *a, 1000);
                standings.jumpChamp = false;
                standings.serverTime = NetworkData::refreshChampResponse->serverTime;
                expected = gamecmd::wire(standings);
            }
        });
        EXPECT_EQ(gamecmd::wire(*NetworkData::refreshChampResponse), expected);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        leave();
    }
    UserData::serialId = 0;
}

}  // namespace
