// The tournament screen's round cycle as far as it is built: the refresh timer, the refresh reply and
// the round change that a spin or refresh reply starts; and the card screen's hook for its spin object.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/spin/CasinoSpinImpl.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/EngineDriver.h"
#include "screens/CasinoViewImpl.h"
#include "screens/tournament/ChampionViewImpl.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace t = engine::testing;
namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Checks how ChampionViewImpl guards its round change, by calling its reply handlers directly and
// stepping time. Three pieces of state work together: the refresh timer, the jumpBusy flag while a
// change runs, and lastJumpSerial, which names the round just left. A refresh reply is kept,
// dropped or turned into a round change depending on the last two. SetUp builds the screen before
// the listeners are added, so events sent during creation are not recorded. The last test leaves
// the tournament aside and follows a spin on the card screen.
class TournamentScreenTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SystemLog::setCapturing(true);
        NetworkData::resetAll();
        UserData::serialId = 7;
        SlotConfig::GAME_SCENE_REFRESH_TIME = 20.0f;
        screen = ChampionViewImpl::create(nullptr);
        // A failure here keeps the test body from running, but TearDown still runs, so TearDown
        // must not touch the screen.
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        for (const char* event : {ChampionViewImpl::kRefreshEvent, ChampionViewImpl::kJumpEvent}) {
            auto* listener = engine::EventListenerCustom::create(event, [this, event](engine::EventCustom* e) {
                events.push_back(event);
                // Only the address is kept. It may be compared with a payload that is still alive,
                // as the round change test does with its local reply.
                eventData = e->getUserData();
            });
            screen->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        }
    }
    void TearDown() override {
        // Nothing serves these requests; cancelling them lets their owner go.
        NetworkHelper::Impl->cancel_all();
        NetworkHelper::BgClient->cancel_all();
        UserData::serialId = 0;
        NetworkData::resetAll();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
        SceneFixture::TearDown();
    }

    static dao::RefreshChampResponse standings(bool jump, double pool) {
        dao::RefreshChampResponse r;
        r.jumpChamp = jump;
        r.prizePool = pool;
        r.totalUsers = 12;
        return r;
    }

    ChampionViewImpl* screen = nullptr;
    std::vector<std::string> events;
    void* eventData = nullptr;
};

TEST_F(TournamentScreenTest, TheStandingsRefreshOnePeriodAfterTheLastReplyOrRearm) {
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    t::stepSeconds(15);
    // A spin reply re-arms the timer: the refresh goes a whole period later, once.
    screen->reScheduleRefresh();
    // By now 34.9 s have passed since the screen was built, so a timer still waiting proves that
    // the call replaced the first one, due at 20 s.
    t::stepSeconds(19.9);
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    t::stepSeconds(0.2);
    EXPECT_FALSE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
}

TEST_F(TournamentScreenTest, ARefreshReplyIsKeptOrStartsTheRoundChange) {
    // A jump flag alone does not start a change. In the third row the reply belongs to round 7 and
    // lastJumpSerial is 7 too, so that change has already been made and the reply counts as
    // ordinary standings. While busy, a reply has no effect at all.
    const struct Case {
        const char* name;
        bool busy;
        bool jump;
        int lastJumpSerial;
        bool kept;       // copied, announced and the timer re-armed
        bool changes;    // a round change starts
    } cases[] = {
        {"standings", false, false, 0, true, false},
        {"round over", false, true, 0, false, true},
        {"round over, sent in the round just left", false, true, 7, true, false},
        {"while a round change runs", true, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new response starts with a pool of 0, so 900 afterwards means the reply was copied and
        // 0 that it was not.
        NetworkData::refreshChampResponse = boost::make_shared<dao::RefreshChampResponse>();
        events.clear();
        // The timer is removed first, so finding it scheduled after the reply can only mean that
        // the handler armed it again.
        screen->unschedule(ChampionViewImpl::kRefreshKey);
        screen->jumpBusy = c.busy;
        screen->lastJumpSerial = c.lastJumpSerial;
        dao::RefreshChampResponse reply = standings(c.jump, 900);
        screen->onChampRefreshFinished(7, &reply);
        EXPECT_EQ(NetworkData::refreshChampResponse->prizePool, c.kept ? 900 : 0);
        EXPECT_EQ(events.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(screen->isScheduled(ChampionViewImpl::kRefreshKey), c.kept);
        EXPECT_EQ(screen->jumpBusy, c.busy || c.changes);
        // A change stores the serial of the round being left, 7, before any new serial is known;
        // otherwise the value stays as the row set it.
        EXPECT_EQ(screen->lastJumpSerial, c.changes ? 7 : c.lastJumpSerial);
        // Actions that a round change has started on the screen end here and cannot run on into
        // the next row.
        screen->stopAllActions();
    }
}

TEST_F(TournamentScreenTest, ARoundChangeRunsOncePerRoundAndRemembersTheRoundItLeftForTenSeconds) {
    screen->sendJumpRequest();
    EXPECT_TRUE(screen->jumpBusy);
    EXPECT_EQ(screen->lastJumpSerial, 7);
    // The change takes the refresh timer away, and it stays away until the info reply arrives.
    EXPECT_FALSE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    // A refresh reply meanwhile is dropped, and re-arms nothing.
    dao::RefreshChampResponse late = standings(true, 5);
    screen->onChampRefreshFinished(7, &late);
    EXPECT_FALSE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    EXPECT_TRUE(events.empty());

    dao::InfoChampResponse info;
    info.property.serialId = 8;
    info.refresh = standings(false, 4321);
    // One call finishes the change: it clears the flag, takes over serial 8 and the new pool,
    // sends the event and arms the timer again.
    screen->onChampJumpFinished(0, &info);
    EXPECT_FALSE(screen->jumpBusy);
    EXPECT_EQ(UserData::serialId, 8);
    EXPECT_EQ(NetworkData::refreshChampResponse->prizePool, 4321);
    EXPECT_EQ(events, std::vector<std::string>{ChampionViewImpl::kJumpEvent});
    // The event carries the reply itself and not a copy, so a listener can rely on it only during
    // the dispatch.
    EXPECT_EQ(eventData, &info);
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));

    // The flag is already clear while the old serial is still remembered: for ten seconds a late
    // reply from round 7 cannot start a second change.
    t::stepSeconds(9.9);
    EXPECT_EQ(screen->lastJumpSerial, 7);
    t::stepSeconds(0.2);
    EXPECT_EQ(screen->lastJumpSerial, 0);
    // The next round's end starts a change of its own; a repeat of the same round's end does not.
    screen->sendJumpRequest();
    EXPECT_TRUE(screen->jumpBusy);
    EXPECT_EQ(screen->lastJumpSerial, 8);
    // Clearing the flag by hand leaves the serial as the only guard: lastJumpSerial and the
    // current serial are both 8, so the second request is refused.
    screen->jumpBusy = false;
    screen->sendJumpRequest();
    EXPECT_FALSE(screen->jumpBusy);
}

TEST_F(TournamentScreenTest, TheCardScreenLetsItsCardsTurnOnceTheSpinReplyIsIn) {
    SceneType::setCurrentIndex(6);
    auto* control = engine::made(new GameBaseControl());
    CasinoViewImpl* cards = CasinoViewImpl::create(control);
    ASSERT_NE(cards, nullptr);
    // The screen is created with its control, but the test still links it as the control's view
    // and child, and installs the spin object below, before a spin can begin.
    control->view = cards;
    control->addChild(cards);
    scene->addChild(control);
    CasinoSpinImpl* spin = CasinoSpinImpl::create(control);
    ASSERT_NE(spin, nullptr);
    control->setSpin(spin);
    spin->beginSpin();
    EXPECT_FALSE(cards->flipEnabled);
    // The handler is called with a null argument, so the reply has to be in NetworkData
    // beforehand. It starts without any slot entries, and the five found below are the handler's
    // work.
    NetworkData::spinResponse = boost::make_shared<dao::SpinResponse>();
    spin->onNetworkFinished(0, nullptr);
    EXPECT_TRUE(cards->flipEnabled);
    EXPECT_EQ(NetworkData::spinResponse->slot.size(), 5u);
    // This fixture's TearDown does not restore the scene index, so the test does it before it
    // ends.
    SceneType::setCurrentIndex(0);
}

}  // namespace
