// The tournament rounds of the test server: the account is ranked in a round that ended, paid by the
// room's award bands in whole coins, and each prize is taken once, alone or with every other of the
// room; histories and standings follow the same rule. New accounts may start at a given level.
#include <gtest/gtest.h>

#include <cmath>

#include "testserver/GameState.h"
#include "tests/testserver/support/ServerFixture.h"
#include "tests/testserver/support/Wire.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using testserver::Economy;
using testserver::RequestHeader;

class ThreadedChampRoundsTest : public ServerFixture {
protected:
    explicit ThreadedChampRoundsTest(testserver::ServerOptions options = {}) : ServerFixture(std::move(options)) {}
    void advance(std::int64_t ms) {
        server.withState([ms](testserver::GameState& s) { s.advance(ms); });
    }
    template <class Reply>
    Reply headerCall(const std::string& command, const RequestHeader& h) {
        Reply r;
        EXPECT_TRUE(wire::decode(post(command, next(h).bytes()).body, r));
        return r;
    }
    double gold() {
        return server.withState([](testserver::GameState& s) { return s.find(10001)->gold; });
    }
    // Plays one round of the room: entry and a spin, then the clock past its end.
    int playRound(const RequestHeader& h, int room) {
        const int serial = call<dao::EnterChampResponse>("champ/enter", h, wire::simple(room)).champInfo.property.serialId;
        call<dao::SpinChampResponse>("champ/spin", h, wire::simple(room, "", 0, serial, 100));
        advance(Economy::kChampDurationMs);
        return serial;
    }
};

TEST_F(ThreadedChampRoundsTest, AnEndedRoundRanksThePlayerAndPaysItsPrizeOnce) {
    const RequestHeader h = login();
    const int serial = playRound(h, 1000);
    const auto result = call<dao::ResultChampResponse>("champ/result", h, wire::simple(1000, "", serial));
    ASSERT_TRUE(result.roomClosed);
    // Five rivals score far above a few spins: the player is 6th, in the band of ranks 4 to 10.
    EXPECT_EQ(result.lastRecord.rank, 6);
    const auto room = headerCall<dao::SelectChampResponse>("champ/select", h).properties[0];
    const double pool = server.withState([serial](testserver::GameState& s) { return s.champPoolOf(1000, serial); });
    const auto expected = static_cast<std::int64_t>(0.99999999 + pool * room.awardPercent[3]);
    EXPECT_EQ(result.lastRecord.prize, expected);
    EXPECT_FALSE(result.lastRecord.hasGetPrize);
    EXPECT_EQ(result.lastRecord.closeTime,
              server.withState([serial](testserver::GameState& s) { return s.champStartOf(1000, serial); }) +
                  Economy::kChampDurationMs);

    const double before = gold();
    const auto paid = call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "", serial));
    EXPECT_TRUE(paid.succeed);
    EXPECT_EQ(paid.inum1, expected);
    EXPECT_DOUBLE_EQ(gold(), before + static_cast<double>(expected));
    EXPECT_DOUBLE_EQ(paid.dnum1, gold());
    EXPECT_FALSE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "", serial)).succeed);
    EXPECT_TRUE(call<dao::ResultChampResponse>("champ/result", h, wire::simple(1000, "", serial)).lastRecord.hasGetPrize);
    // A round the player did not play: unranked, nothing to pay.
    const auto unplayed = call<dao::ResultChampResponse>("champ/result", h, wire::simple(1000, "", serial + 1));
    EXPECT_EQ(unplayed.lastRecord.rank, 0);
    EXPECT_EQ(unplayed.lastRecord.prize, 0);
}

TEST_F(ThreadedChampRoundsTest, TakeAllPaysEveryUnclaimedPrizeOfTheRoomAndHistoriesShowThem) {
    const RequestHeader h = login();
    const int first = playRound(h, 1000);
    const int second = playRound(h, 1000);
    call<dao::EnterChampResponse>("champ/enter", h, wire::simple(1001));  // another room stays apart
    advance(Economy::kChampDurationMs);
    const auto info = call<dao::InfoChampResponse>("champ/info", h, wire::simple(1000));
    ASSERT_EQ(info.histories.size(), 2u);
    EXPECT_EQ(info.histories[0].serialId, first);
    EXPECT_EQ(info.histories[1].serialId, second);
    std::int64_t sum = 0;
    for (const auto& item : info.histories) {
        EXPECT_EQ(item.roomId, 1000);
        EXPECT_FALSE(item.hasGetPrize);
        EXPECT_GT(item.prize, 0);
        sum += item.prize;
    }
    const double before = gold();
    const auto all = call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "", 0));
    EXPECT_TRUE(all.succeed);
    EXPECT_EQ(all.inum1, sum);
    EXPECT_DOUBLE_EQ(gold(), before + static_cast<double>(sum));
    EXPECT_FALSE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "", 0)).succeed);
    for (const auto& item : call<dao::InfoChampResponse>("champ/info", h, wire::simple(1000)).histories) {
        EXPECT_TRUE(item.hasGetPrize);
    }
    // The other room's prize is still there.
    EXPECT_TRUE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1001, "", 0)).succeed);
}

TEST_F(ThreadedChampRoundsTest, StandingsPayEachRankByTheSameBands) {
    const RequestHeader h = login();
    const auto s = call<dao::RefreshChampResponse>("champ/refresh", h, wire::simple(1000, "", 0));
    const auto room = headerCall<dao::SelectChampResponse>("champ/select", h).properties[0];
    ASSERT_EQ(s.nearbyUsers.size(), 6u);
    const std::size_t bandOf[] = {0, 1, 2, 3, 3, 3};
    for (std::size_t i = 0; i < s.nearbyUsers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.nearbyUsers[i].prize,
                  static_cast<std::int64_t>(0.99999999 + s.prizePool * room.awardPercent[bandOf[i]]));
    }
}

class ThreadedStartLevelTest : public ThreadedChampRoundsTest {
protected:
    ThreadedStartLevelTest() : ThreadedChampRoundsTest(options()) {}
    static testserver::ServerOptions options() {
        testserver::ServerOptions o;
        o.startLevel = 10;
        return o;
    }
};

TEST_F(ThreadedStartLevelTest, NewAccountsStartAtTheGivenLevel) {
    const RequestHeader h = login();
    const auto entry = headerCall<dao::EnterLumenvaleResponse>("world/entry", h);
    EXPECT_EQ(entry.level, 10);
    EXPECT_DOUBLE_EQ(entry.exp, Economy::nextLevelExperience(9));
}

}  // namespace
