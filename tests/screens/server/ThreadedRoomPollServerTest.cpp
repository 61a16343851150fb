// The room poller against the test server: the rooms it keeps are the server's, on the clock the
// wall clock follows, and a failed poll whose retry dialog is closed leaves the poll idle.
#include <gtest/gtest.h>

#include "core/data/SlotConfig.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Scene.h"
#include "platform/director/Director.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/JackpotDataManager.h"
#include "testserver/GameState.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

namespace t = engine::testing;
using testserver::Fault;

constexpr long long kEpoch = 1700000000000LL;
// Time follows the frames stepped, not the real clock: 15.1 s of engine time gives 1700000015100.
long long virtualNow() { return kEpoch + static_cast<long long>(engine::Director::getInstance()->getTotalTime() * 1000); }

class RoomPollServerTest : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        engine::WallClock::setSource(&virtualNow);
        // The list is static, so entries of an earlier test would spoil the size checks below.
        ChampionRanking::champEndTimes.clear();
    }
    void TearDown() override {
        NetworkHelper::Impl->cancel_all();
        JackpotDataManager::destroyInstance();
        GeneralDialogManager::updateDialog();
        // Takes the virtual source away again, so later tests do not read it.
        engine::WallClock::reset();
        GameCommandsTest::TearDown();
    }
    JackpotDataManager* poller() { return JackpotDataManager::getInstance(); }
};

TEST_F(RoomPollServerTest, TheRoomsAreTheServersAndEndOnTheLocalClock) {
    int done = 0;
    long long repliedAt = 0;
    poller()->reSendChampInfo([&done, &repliedAt] {
        ++done;
        // Noted inside the callback because engine time may move on before the test looks at the
        // rooms.
        repliedAt = virtualNow();
    });
    ASSERT_TRUE(nettest::stepUntil([&] { return done == 1; }));
    const auto [end, pool, serverNow] = server.withState([](testserver::GameState& s) {
        return std::tuple{s.champStart(1001) + testserver::Economy::kChampDurationMs, s.champPool(1001), s.now()};
    });
    const ChampSelectData* room1 = poller()->getChampSelectData(1);
    // Only the time left comes from the server, so the two clocks need not agree: with 60000 ms
    // left and a reply at 1700000002000, the room ends at 1700000062000.
    EXPECT_EQ(room1->endTime, repliedAt + end - serverNow);
    EXPECT_DOUBLE_EQ(room1->prizePool, pool);
    // The expected prize goes through the poller's own prizeOf, so both sides are rounded alike.
    EXPECT_EQ(room1->prizes[0], JackpotDataManager::prizeOf(pool, 0.4));
    EXPECT_EQ(room1->levelLimit, 10);
    ASSERT_EQ(ChampionRanking::champEndTimes.size(), 2u);
    EXPECT_TRUE(poller()->isPollingRooms());
    // Forgets the first request, so the count below is that of the timed poll alone.
    server.journal().clear();
    t::stepSeconds(15.1);
    ASSERT_TRUE(settle("champ/select"));
    EXPECT_EQ(server.journal().count("champ/select"), 1u);
}

TEST_F(RoomPollServerTest, TheWorldPollStartsOnceAndRunsInEveryScene) {
    SlotConfig::LUMEN_VALE_REFRESH_TIME = 5.0f;
    poller()->startRefresh();
    SlotConfig::LUMEN_VALE_REFRESH_TIME = 1.0f;  // read at the first start only
    poller()->startRefresh();
    t::stepSeconds(4.9);
    // Had the second start applied its 1 s period, requests would have gone out by now.
    EXPECT_EQ(server.journal().count("world/refresh"), 0u);
    // Brings the time to 5.1 s, just past the first poll at 5 s; the later 5 s step reaches 10.1
    // s, just past the second.
    t::stepSeconds(0.2);
    ASSERT_TRUE(settle("world/refresh"));
    EXPECT_EQ(server.journal().count("world/refresh"), 1u);
    EXPECT_EQ(poller()->poolOf(3), server.withState([](testserver::GameState& s) { return s.jackpotPool(3); }));
    // On another scene (a machine) the poll goes on and takes the pools the server's clock moved.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    server.withState([](testserver::GameState& s) { s.advance(60000); });
    t::stepSeconds(5.0);
    ASSERT_TRUE(settle("world/refresh"));
    EXPECT_EQ(server.journal().count("world/refresh"), 2u);
    EXPECT_EQ(poller()->poolOf(3), server.withState([](testserver::GameState& s) { return s.jackpotPool(3); }));
    // The period is static and outlives this test, so it is not left at 1 s.
    SlotConfig::LUMEN_VALE_REFRESH_TIME = 15.0f;
}

TEST_F(RoomPollServerTest, AFailedPollWhoseRetryDialogIsClosedArmsNothing) {
    poller()->reSendChampInfo([] {});
    ASSERT_TRUE(nettest::stepUntil([&] { return poller()->isPollingRooms(); }));
    // A copy, because the poller's own record could change under a pointer.
    const ChampSelectData before = *poller()->getChampSelectData(0);
    server.scenario().failAlways("champ/select", Fault::httpStatus(500));
    bool ran = false;
    poller()->reSendChampInfo([&ran] { ran = true; });
    ASSERT_TRUE(nettest::stepUntil([] { return nettest::retryDialog() != nullptr; }));
    // While the retry dialog waits for an answer, no further poll is armed.
    EXPECT_FALSE(poller()->isPollingRooms());
    ASSERT_EQ(nettest::secondButton(), GeneralDialog::CLOSE);
    nettest::retryDialog()->getButton(GeneralDialog::CLOSE)->activate();
    // Cleared after the dialog is closed, so the failed requests do not count.
    server.journal().clear();
    // Longer than the 15.1 s in which the first test sees a poll arrive, so an armed one would
    // show.
    t::stepSeconds(20);
    EXPECT_EQ(server.journal().count("champ/select"), 0u);
    EXPECT_FALSE(poller()->isPollingRooms());
    EXPECT_FALSE(ran);
    // The failure leaves the rooms of the last good reply as they were.
    EXPECT_EQ(poller()->getChampSelectData(0)->endTime, before.endTime);
    EXPECT_EQ(ChampionRanking::champEndTimes.size(), 2u);
}

}  // namespace
