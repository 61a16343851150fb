// The commands whose handlers do more than store a reply: the spin's command text, the chain of
// chained spin results, the mission updates, the jackpot list check, the shared command texts and
// the replies that cannot be used.
#include "tests/net/GameCommandsFixture.h"

#include <boost/make_shared.hpp>

#include "net/handlers/ChampRefreshHandler.h"
#include "net/handlers/ChampSpinHandler.h"
#include "net/handlers/ChampTakeHandler.h"
#include "net/handlers/ChangeMissionHandler.h"
#include "net/handlers/EnterGameHandler.h"
#include "net/handlers/FinishBonusHandler.h"
#include "net/handlers/OnlineBonusHandler.h"
#include "net/handlers/RefreshLumenvaleHandler.h"
#include "net/handlers/SpinHandler.h"
#include "net/handlers/TakeBonusHandler.h"
#include "net/handlers/TakeMissionHandler.h"

namespace gamecmd {
namespace {

using namespace std::chrono_literals;
using testserver::Fault;

// Builds one result of a chain. The node is set only when the caller gives one, because the Thrift
// setter also marks the field as present. A result built with std::nullopt therefore goes out
// without nodeInfo, which is what the "spin brings no node" row depends on.
dao::SpinResponse chainedSpin(int totalWin, int expBuff, std::optional<dao::MissionNode> node) {
    dao::SpinResponse r;
    r.__set_totalWin(totalWin);
    r.__set_expBuff(expBuff);
    if (node) r.__set_nodeInfo(*node);
    return r;
}

// The place decides both the command text and the venue in the body. Place 10009 gives 10009 %
// 10000 = 9, so it must send exactly what place 9 sends, while 5 and 0 use the plain spin command.
// Bet id 3 and bet 250 have to arrive in the third and fifth arguments of simpleRequest, whichever
// command is chosen.
TEST_F(GameCommandsTest, SpinGoesOutAsTheVenuesCommandWithTheSameBody) {
    UserData::betId = 3;
    UserData::bets = 250;
    struct Case {
        int place;
        const char* command;
        int venue;
    };
    // The venue is the place modulo 10000, read at the send.
    const Case cases[] = {{9, "game/ninja", 9}, {10009, "game/ninja", 9}, {5, "game/spin", 5}, {0, "game/spin", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Clearing here makes the size check below count this case alone. It counts entries of
        // every command, so a spin sent under both texts would fail as well.
        server.journal().clear();
        UserData::placeId = c.place;
        EXPECT_EQ(run([](auto cb) { return SpinHandler::send(cb, nullptr); }).status, 0);
        EXPECT_EQ(server.journal().entries().size(), 1u);
        EXPECT_EQ(describe(lastRecord(c.command)), describe(simpleRequest(c.venue, "", 3, 0, 250)));
    }
}

TEST_F(GameCommandsTest, ChainedSpinKeepsTheWholeChainAndPlaysTheFirstResult) {
    cacheMission(5, 0);
    // The raw address is kept so the test can later tell a copy into the existing record from a
    // slot pointed at a new one. Comparing contents alone would not show the difference.
    const auto spinObject = NetworkData::spinResponse.get();
    dao::SpinResponseList chain;
    // Each result has its own win, expBuff and node, so every later check shows which result a
    // value came from: 5 can only be the first expBuff, and node 3 with star 9 only the last node.
    chain.__set_responseList({chainedSpin(300, 5, missionNode(1, 7)), chainedSpin(200, 6, missionNode(2, 8)),
                              chainedSpin(0, 4, missionNode(3, 9))});
    server.scenario().reply("game/ninja", 0, chain);
    UserData::placeId = 9;
    ASSERT_EQ(run([](auto cb) { return SpinHandler::send(cb, nullptr); }).status, 0);

    EXPECT_EQ(wire(*NetworkData::spinResponseList), wire(chain));
    // The first result is copied into the record the slot already held.
    EXPECT_EQ(NetworkData::spinResponse.get(), spinObject);
    EXPECT_EQ(wire(*NetworkData::spinResponse), wire(chain.responseList[0]));
    // The buff follows the first result, the one being played, and not the 6 or 4 of the results
    // after it.
    EXPECT_EQ(NetworkData::enterGameResponse->expBuff, 5);
    // The mission moves on by the last result only.
    EXPECT_EQ(cachedNodes(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 9}, {4, 0}}));
    // The current node began at 0 and jumps straight to 3. Nodes 1 and 2 keep star 0 in the list
    // above, so the stars 7 and 8 of the earlier results were not applied on the way.
    EXPECT_EQ(NetworkData::missionInfo->currentNode, 3);
}

// The reply is well formed and carries status 0, yet with no first result there is nothing to
// play. It has to end like a failed request: no callback, a dialog that offers a new login, and
// one logged line naming the command.
TEST_F(GameCommandsTest, ChainWithoutResultsIsAFailureThatLeavesTheCache) {
    const auto before = slotObjects();
    // The chain handler copies into this record instead of replacing it, so the address comparison
    // of replacedSince would miss a partial overwrite. The saved bytes catch that.
    const auto spinBytes = wire(*NetworkData::spinResponse);
    dao::SpinResponseList empty;
    empty.__set_responseList({});
    server.scenario().reply("game/ninja", 0, empty);
    UserData::placeId = 9;
    EXPECT_FALSE(run([](auto cb) { return SpinHandler::send(cb, nullptr); }).status.has_value());
    EXPECT_EQ(secondButton(), GeneralDialog::RELOGIN);
    EXPECT_TRUE(replacedSince(before).empty());
    EXPECT_EQ(wire(*NetworkData::spinResponse), spinBytes);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"reply of game/ninja holds no spin result"});
}

// Each row starts from a list whose ids run from 0 to nodes - 1, all with star 0 and with node 1
// current. One reply is then applied, and the list, the current node, the completed flag and the
// number of logged errors are compared. An unchanged current node therefore shows as 1.
TEST_F(GameCommandsTest, RepliesMoveTheCachedMission) {
    struct Case {
        const char* what;
        int nodes;
        std::function<void(testserver::Scenario&)> reply;
        Sender send;
        std::vector<std::pair<int, int>> wantNodes;  // (id, star): star 9 came with the reply
        int wantCurrent;
        bool wantCompleted;
        std::size_t errors;  // lines logged for nodes outside the list
    };
    // The node is captured by value because the returned function runs later, in the loop, when
    // the argument is long gone.
    auto spinWith = [](std::optional<dao::MissionNode> node) {
        return [node](testserver::Scenario& s) { s.reply("game/spin", 0, chainedSpin(100, 1, node)); };
    };
    // Scripts a claim reply. The next node and the completed flag are sent only as the ready flag
    // allows, so wantCompleted in the claim rows equals ready. The claimed node has star 9 either
    // way: claim(false, 2, 0) still marks node 2, but leaves node 1 current.
    auto claim = [](bool ready, int take, int next) {
        dao::TakeMissionResponse r;
        r.__set_ready(ready);
        r.__set_takeNode(missionNode(take, 9));
        if (ready) r.__set_nextNode(missionNode(next, 9));
        r.__set_allCompleted(ready);
        return [r](testserver::Scenario& s) { s.reply("mission/take", 0, r); };
    };
    // This reply carries node 2 with star 9 on purpose. The row expects the untouched list and
    // current node 1, so a tournament spin must not move the mission even when its result names a
    // node.
    auto champSpin = [](testserver::Scenario& s) {
        dao::SpinChampResponse r;
        r.spinResponse = chainedSpin(100, 1, missionNode(2, 9));
        s.reply("champ/spin", 0, r);
    };
    // The server's answer goes in inum1 and wins over what was asked: the row requests node 5, is
    // told 4, and expects 4. That id lies beyond the three cached nodes, and still no error is
    // expected, since only the current node changes.
    auto changedTo = [](int node) {
        return [node](testserver::Scenario& s) {
            dao::SimpleResponse r;
            r.__set_succeed(true);
            r.__set_inum1(node);
            s.reply("mission/change", 0, r);
        };
    };
    const Sender spin = [](auto cb) { return SpinHandler::send(cb, nullptr); };
    // Each claim row asks for node 2, whatever the reply names. The rows that answer with node 1
    // or 5 show that the update follows the reply and not the request.
    const Sender take = [](auto cb) { return TakeMissionHandler::send(2, cb, nullptr); };
    const std::vector<std::pair<int, int>> three{{0, 0}, {1, 0}, {2, 0}};
    // The list end is treated differently by command. With three nodes, id 3 from a spin is logged
    // and ignored, while id 3 as the next node of a claim is appended and becomes current. In
    // claim(true, 5, 6) both ids are outside, which gives two errors and leaves node 1 current,
    // yet the completed flag is still taken over.
    const Case cases[] = {
        {"spin brings node 4", 5, spinWith(missionNode(4, 9)), spin, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 9}}, 4, false, 0},
        {"spin brings a node past the list", 3, spinWith(missionNode(3, 9)), spin, three, 1, false, 1},
        {"spin brings no node", 3, spinWith(std::nullopt), spin, three, 1, false, 0},
        {"ready claim, next node appended", 3, claim(true, 2, 3), take, {{0, 0}, {1, 0}, {2, 9}, {3, 9}}, 3, true, 0},
        {"ready claim, next node in the list", 3, claim(true, 1, 2), take, {{0, 0}, {1, 9}, {2, 9}}, 2, true, 0},
        {"claim not ready", 3, claim(false, 2, 0), take, {{0, 0}, {1, 0}, {2, 9}}, 1, false, 0},
        {"claim of a node past the list", 3, claim(true, 5, 6), take, three, 1, true, 2},
        {"change answered with another node", 3, changedTo(4),
         [](auto cb) { return ChangeMissionHandler::send(5, cb, nullptr); }, three, 4, false, 0},
        {"tournament spin", 3, champSpin, [](auto cb) { return ChampSpinHandler::send(7, cb, nullptr); }, three, 1,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scenario, mission and captured log are all reset before the send. Otherwise a reply
        // scripted for an earlier row, its changed nodes or its error lines would count towards
        // this one.
        server.scenario().clear();
        c.reply(server.scenario());
        cacheMission(c.nodes, 1);
        engine::SystemLog::takeCaptured();
        // Place 5 makes SpinHandler use game/spin, the command that spinWith scripts. Only the
        // presence of a status is checked below, because the tournament row reports its serial 7
        // where the others report 0.
        UserData::placeId = 5;
        ASSERT_TRUE(run(c.send).status.has_value());
        EXPECT_EQ(cachedNodes(), c.wantNodes);
        EXPECT_EQ(NetworkData::missionInfo->currentNode, c.wantCurrent);
        EXPECT_EQ(NetworkData::missionInfo->completed, c.wantCompleted);
        EXPECT_EQ(errorLines().size(), c.errors);
    }
}

// The limit lies between 15 and 16: fewer than 16 entries are logged, 16 or more are not. Even the
// empty list replaces the cached record and reaches the caller with status 0, so the log line is a
// notice and not a failure. The entries are default ones, since only their number matters.
TEST_F(GameCommandsTest, ShortJackpotListIsLoggedAndUsed) {
    for (const auto& [count, logged] : {std::pair{15, true}, std::pair{0, true}, std::pair{16, false}, std::pair{17, false}}) {
        SCOPED_TRACE(count);
        dao::RefreshLumenvaleResponse reply;
        reply.__set_jackpotList(std::vector<dao::JackpotRespInfo>(static_cast<std::size_t>(count)));
        server.scenario().clear();
        server.scenario().reply("world/refresh", 0, reply);
        const auto before = NetworkData::refreshLumenvaleResponse.get();
        EXPECT_EQ(run([](auto cb) { return RefreshLumenvaleHandler::send(cb, nullptr); }).status, 0);
        EXPECT_NE(NetworkData::refreshLumenvaleResponse.get(), before);
        EXPECT_EQ(NetworkData::refreshLumenvaleResponse->jackpotList.size(), static_cast<std::size_t>(count));
        const std::vector<std::string> want =
            logged ? std::vector<std::string>{"jackpot list size:" + std::to_string(count) + " is wrong"}
                   : std::vector<std::string>{};
        EXPECT_EQ(errorLines(), want);
    }
}

// A machine's start empties the spin slot; the handlers that copy into it make a record first.
TEST_F(GameCommandsTest, HandlersThatCopyIntoTheSpinSlotRefillAnEmptiedSlot) {
    struct Case {
        const char* command;
        int place;
        std::function<void(testserver::Scenario&)> reply;
        Sender send;
        Check check;
    };
    // The three replies bring no mission node, so the spin slot is all these rows depend on. Their
    // values 300, 1500 and 700 are none of them defaults, so a freshly made record that was never
    // filled would fail its check.
    dao::SpinResponseList chain;
    chain.__set_responseList({chainedSpin(300, 5, std::nullopt)});
    dao::SimpleResponse finished;
    finished.__set_succeed(true);
    finished.__set_dnum2(1500.0);
    dao::SpinChampResponse champ;
    champ.spinResponse = chainedSpin(700, 1, std::nullopt);
    const Case cases[] = {
        {"game/ninja", 9, [chain](auto& s) { s.reply("game/ninja", 0, chain); },
         [](auto cb) { return SpinHandler::send(cb, nullptr); },
         [chain] { EXPECT_EQ(wire(*NetworkData::spinResponse), wire(chain.responseList[0])); }},
        {"bonus/click", 5, [finished](auto& s) { s.reply("bonus/click", 0, finished); },
         [](auto cb) { return FinishBonusHandler::send(800.0, cb, nullptr); },
         [] { EXPECT_EQ(NetworkData::spinResponse->freeSpinTotalWin, 1500.0); }},
        {"champ/spin", 1000, [champ](auto& s) { s.reply("champ/spin", 0, champ); },
         [](auto cb) { return ChampSpinHandler::send(3, cb, nullptr); },
         [champ] { EXPECT_EQ(wire(*NetworkData::spinResponse), wire(champ.spinResponse)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        server.scenario().clear();
        c.reply(server.scenario());
        UserData::placeId = c.place;
        // The slot must be empty when the reply is handled, so it is reset just before the send.
        // The check afterwards is an ASSERT because each row's check dereferences the slot.
        NetworkData::spinResponse.reset();
        ASSERT_TRUE(run(c.send).status.has_value());
        ASSERT_TRUE(NetworkData::spinResponse);
        c.check();
    }
}

// A reply with succeed false still ends with status 0, so the caller hears of it, but its 1500
// must not reach the cached win, which stays 250. With succeed true the 1500 is stored. The 800
// sent with the request appears in neither result.
TEST_F(GameCommandsTest, BonusEndLeavesTheFreeSpinWinUnlessItSucceeded) {
    for (const auto& [succeed, want] : {std::pair{false, 250.0}, std::pair{true, 1500.0}}) {
        // Set again on each round so that every outcome starts from 250.
        NetworkData::spinResponse->__set_freeSpinTotalWin(250.0);
        dao::SimpleResponse reply;
        reply.__set_succeed(succeed);
        reply.__set_dnum2(1500.0);
        server.scenario().clear();
        server.scenario().reply("bonus/click", 0, reply);
        ASSERT_EQ(run([](auto cb) { return FinishBonusHandler::send(800.0, cb, nullptr); }).status, 0);
        EXPECT_EQ(NetworkData::spinResponse->freeSpinTotalWin, want) << succeed;
    }
}

// One command text for several handlers: while one request of it waits or runs, another is dropped
// without a callback, whichever handler makes it.
TEST_F(GameCommandsTest, SharedCommandTextDropsTheSecondRequest) {
    struct Case {
        const char* command;
        int place;
        Sender first;
        Sender second;
    };
    // One record serves both bonus/click rows; the lambdas share it through the pointer.
    auto report = TakeBonusHandler::getRequest();
    report->__set_msg("pick");
    // The bonus/click pair is tried in both orders, to show that neither handler has priority. The
    // last two rows use one handler twice. In champ/refresh the serials 1 and 2 differ, and the
    // second request is still dropped, because the command text alone is compared.
    const Case cases[] = {
        {"bonus/click", 5, [](auto cb) { return FinishBonusHandler::send(10.0, cb, nullptr); },
         [report](auto cb) { return TakeBonusHandler::send(report, cb, nullptr); }},
        {"bonus/click", 5, [report](auto cb) { return TakeBonusHandler::send(report, cb, nullptr); },
         [](auto cb) { return FinishBonusHandler::send(10.0, cb, nullptr); }},
        {"onlinebonus", 0, [](auto cb) { return OnlineBonusHandler::sendAsk(true, cb, nullptr); },
         [](auto cb) { return OnlineBonusHandler::sendTakeWatchVideo(cb, nullptr); }},
        {"onlinebonus", 0, [](auto cb) { return OnlineBonusHandler::sendTake(true, cb, nullptr); },
         [](auto cb) { return OnlineBonusHandler::sendVideoNotWatch(cb, nullptr); }},
        {"champ/take", 0, [](auto cb) { return ChampTakeHandler::takeAll(1000, cb, nullptr); },
         [](auto cb) { return ChampTakeHandler::send(1000, 4, cb, nullptr); }},
        {"game/spin", 5, [](auto cb) { return SpinHandler::send(cb, nullptr); },
         [](auto cb) { return SpinHandler::send(cb, nullptr); }},
        {"champ/refresh", 1000, [](auto cb) { return ChampRefreshHandler::send(1, cb, nullptr); },
         [](auto cb) { return ChampRefreshHandler::send(2, cb, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        server.journal().clear();
        UserData::placeId = c.place;
        std::optional<int> first, second;
        // Both requests are made before the test steps at all, so the first is still pending when
        // the second is offered.
        c.first([&first](int s, void*) { first = s; });
        c.second([&second](int s, void*) { second = s; });
        ASSERT_TRUE(nettest::stepUntil([&] { return first.has_value(); }));
        // A missing second callback proves something only once nothing of this command is left to
        // finish, so settle comes before the check.
        ASSERT_TRUE(settle(c.command));
        EXPECT_FALSE(second.has_value());
        EXPECT_EQ(server.journal().count(c.command), 1u);
        // Once the first is over the command goes out again.
        c.second([&second](int s, void*) { second = s; });
        // The journal was not cleared since the first request, so the count to wait for is 2. The
        // settle after it lets this request end while the captured local still exists, and keeps
        // it from blocking the next row, which may use the same command.
        ASSERT_TRUE(server.journal().waitForCount(c.command, 2, 5000ms));
        ASSERT_TRUE(settle(c.command));
    }
}

// The callback's status is the serial given at the send. UserData changes to 43 before the test
// steps, so a handler that read the serial on arrival would report 43 instead of 42.
TEST_F(GameCommandsTest, TournamentCallbackCarriesTheSerialTheRequestCarried) {
    UserData::placeId = 1000;
    UserData::serialId = 42;
    std::optional<int> status;
    ChampRefreshHandler::send(UserData::serialId, [&status](int s, void*) { status = s; }, nullptr);
    UserData::serialId = 43;  // a new tournament began meanwhile: the caller compares
    ASSERT_TRUE(nettest::stepUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status, 42);
}

TEST_F(GameCommandsTest, UnreadableReplyFailsWithoutTouchingTheCache) {
    struct Case {
        const char* command;
        Fault fault;
        Sender send;
        std::optional<GeneralDialog::Button> second;
    };
    // The end depends on the command and not on the kind of damage: garbage leads to a login
    // button for game/entry, a close button for mission/take and no dialog for world/refresh.
    const Case cases[] = {
        {"game/entry", Fault::garbage(), [](auto cb) { return EnterGameHandler::send(cb, nullptr); },
         GeneralDialog::RELOGIN},
        {"game/spin", Fault::truncated(), [](auto cb) { return SpinHandler::send(cb, nullptr); }, GeneralDialog::RELOGIN},
        {"mission/take", Fault::garbage(), [](auto cb) { return TakeMissionHandler::send(1, cb, nullptr); },
         GeneralDialog::CLOSE},
        {"world/refresh", Fault::garbage(), [](auto cb) { return RefreshLumenvaleHandler::send(cb, nullptr); },
         std::nullopt},
        {"onlinebonus", Fault::emptyBody(), [](auto cb) { return OnlineBonusHandler::sendAsk(true, cb, nullptr); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // No dialog of the previous row may remain, or the rows that expect none would find its
        // button.
        GeneralDialogManager::updateDialog();
        server.scenario().clear();
        server.journal().clear();
        // The fault applies to every attempt, so a count of 1 below means that no second attempt
        // was made, not that a second one succeeded.
        server.scenario().failAlways(c.command, c.fault);
        UserData::placeId = 5;
        const auto before = slotObjects();
        EXPECT_FALSE(run(c.send).status.has_value());
        // A reply arrived, so there is no second try.
        EXPECT_EQ(server.journal().count(c.command), 1u);
        EXPECT_EQ(secondButton(), c.second);
        EXPECT_TRUE(replacedSince(before).empty());
    }
}

}  // namespace
}  // namespace gamecmd
