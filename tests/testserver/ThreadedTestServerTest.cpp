/*
 * Sends real HTTP requests to an in-process game server and checks what comes back at three
 * levels: the transfer result and status, the decoded reply record, and the server's own journal
 * and game state. Most tests log in through the fixture, put a header in front of a request
 * record, post it to a command path and decode the body into the matching reply type. Faults,
 * forced outcomes and fixed replies are scripted for a numbered try of a command, so they have to
 * be set before the request they are meant for, and an extra request to that command shifts them.
 * Time-dependent rules are tested by moving the server's clock through its state, not by sleeping.
 */
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "support/ServerFixture.h"
#include "testserver/Commands.h"
#include "testserver/DeadRoot.h"
#include "testserver/Venues.h"

namespace {

namespace dao = wire::dao;
using testserver::Fault;
using testserver::RequestHeader;

// Upper bound for waiting on a try or a journal count. The waits are for events, so a passing run
// does not normally spend this time.
constexpr auto kWait = std::chrono::seconds(10);

// T has to be named by the caller because it cannot be deduced from a lambda. Naming it also fixes
// the argument type of the std::function, which is what lets the callers pass lambdas taking const
// auto&. An undecodable body fails before the check runs, so the check never sees a half-filled
// record.
template <class T>
::testing::AssertionResult replyIs(const std::string& body, std::function<bool(const T&)> check) {
    T reply;
    if (!wire::decode(body, reply)) return ::testing::AssertionFailure() << "does not decode";
    return check(reply) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "unexpected values";
}

// Builds a four-byte little-endian integer by hand: 5 becomes 05 00 00 00. Only the low byte of
// the id is kept, so this suits small scene ids and not room ids such as 1000. The brace form
// keeps the zero bytes, which a C string would end at.
std::string sceneIdBody(int id) { return std::string{static_cast<char>(id), 0, 0, 0}; }

// GoogleTest constructs a new fixture object for each TEST_F, and the tests rely on that when they
// expect the first request to a command to be try 1.
class ThreadedTestServerTest : public ServerFixture {};

// Walks one table of requests, each with a check of its reply, then compares the commands it sent
// with the server's own command table. A command added to the server without a row here makes the
// test fail.
TEST_F(ThreadedTestServerTest, EveryCommandAnswersWithItsReplyRecord) {
    const RequestHeader h = login();
    ASSERT_GT(h.uid, 0);
    // Returns a closure instead of bytes, so next(h) runs when the row is sent and not when the
    // table is built. The record is copied into the closure, while the header is made anew from h
    // on each call.
    auto framed = [&](auto record) { return [record, this, h] { return wire::frame(next(h), record); }; };
    auto headerOnly = [&] { return [this, h] { return next(h).bytes(); }; };
    dao::RegisterRequest reg;
    reg.bindID = "fb-9";
    reg.bindName = "Rowan";
    dao::TakeFriendsRequest friends;
    friends.takeFacebook = true;
    dao::BuyRequest buy;
    buy.purchase = R"({"productId":"coins_1","orderId":"1"})";
    buy.signature = "signed";
    // The "confirm" row expects the amount for a second log-in, so this uuid has to name the
    // device that login() has already used above.
    dao::LogonRequest logon;
    logon.__set_uuid("device-1");
    // Read once before the rows run, because the tournament rows both send this serial and compare
    // replies with it. It travels in inum1 for "champ/refresh" and "champ/result", but in inum2
    // for "champ/spin".
    const int serial1000 = server.withState([](testserver::GameState& s) { return s.champSerial(1000); });

    // The body is a function so that it is made just before sending. The check receives the raw
    // bytes, since the reply type differs from row to row and one reply is JSON rather than a
    // record.
    struct Row {
        std::string command;
        std::string method;
        std::function<std::string()> body;
        std::function<::testing::AssertionResult(const std::string&)> check;
    };
    // Runs against one fresh account, in this order (the state moves from row to row).
    const std::vector<Row> rows = {
        {"hello", "HEAD", [] { return std::string(); },
         [](const std::string&) { return ::testing::AssertionSuccess(); }},
        {"version", "POST", [] { return std::string(R"({"packageName":"p","appVersion":"1.4.2","resources":[]})"); },
         [](const std::string& b) {
             // IsObject() has to come first: rapidjson's operator[] asserts on a value that is not
             // an object, so a malformed reply would otherwise abort the run instead of failing
             // this row.
             rapidjson::Document d;
             d.Parse(b.c_str());
             return d.IsObject() && d["status"].GetInt() == 1 && d["entrys"].Size() == 1
                        ? ::testing::AssertionSuccess()
                        : ::testing::AssertionFailure() << b;
         }},
        {"login", "POST", framed(logon),
         [](const std::string& b) {
             return replyIs<dao::LogonResponse>(b, [](const auto& r) {
                 return r.uid > 0 && !r.betValues.empty() && !r.missionInfo.nodeList.empty() &&
                        r.enterLumenvaleResponse.refresh.jackpotList.size() == 16;
             });
         }},
        {"register", "POST", framed(reg),
         [](const std::string& b) {
             return replyIs<dao::RegisterResponse>(b,
                                                   [](const auto& r) { return r.succeed && r.targetName == "Rowan"; });
         }},
        {"friends", "POST", framed(friends),
         [](const std::string& b) {
             return replyIs<dao::TakeFriendsResponse>(
                 b, [](const auto& r) { return r.succeed && r.friendList.size() == 3; });
         }},
        {"share", "POST", framed(wire::simple(0, "shared")),
         [](const std::string& b) {
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return r.succeed && r.inum1 == 2000; });
         }},
        {"codegift", "POST", framed(wire::simple(0, "LUMEN100K")),
         [](const std::string& b) {
             return replyIs<dao::CodeGiftResponse>(b, [](const auto& r) { return r.valid && r.gold == 100000; });
         }},
        {"iap", "POST", framed(buy),
         [](const std::string& b) {
             return replyIs<dao::BuyResponse>(
                 b, [](const auto& r) { return r.succeed && r.verify && r.buyGold == 100000; });
         }},
        {"feedback", "POST", framed(wire::simple(0, R"({"scene":5})", 10)),
         [](const std::string& b) { return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return r.succeed; }); }},
        {"world/entry", "POST", headerOnly(),
         [](const std::string& b) {
             return replyIs<dao::EnterLumenvaleResponse>(b, [](const auto& r) {
                 return r.refresh.jackpotList.size() == 16 && r.messageResponse.mailMessages.size() == 3;
             });
         }},
        {"world/refresh", "POST", [] { return std::string(); },
         [](const std::string& b) {
             return replyIs<dao::RefreshLumenvaleResponse>(b, [](const auto& r) { return r.jackpotList.size() == 16; });
         }},
        {"world/bonus", "POST", headerOnly(),
         [](const std::string& b) {
             return replyIs<dao::TimeBonusResponse>(b, [](const auto& r) { return r.ready && r.totalGold > 0; });
         }},
        {"game/entry", "POST", framed(wire::simple(5)),
         [](const std::string& b) {
             // The scene asked for in sceneID has to come back inside the nested jackpot, which
             // shows that the request record was read and not merely accepted.
             return replyIs<dao::EnterGameResponse>(b, [](const auto& r) { return r.refresh.jackpot.sceneID == 5; });
         }},
        {"game/refresh", "POST", [] { return sceneIdBody(5); },
         [](const std::string& b) {
             // This request has neither header nor record, just the four raw bytes of the scene
             // id.
             return replyIs<dao::RefreshGameResponse>(b, [](const auto& r) { return r.jackpot.sceneID == 5; });
         }},
        {"game/spin", "POST", framed(wire::simple(2, "", 0, 0, 100)),
         [](const std::string& b) {
             // The grid is a list of columns that need not be equally long: in scene 2 the first
             // holds 3 symbols and the third holds 4. The size test in front keeps slot[0] and
             // slot[2] in range.
             return replyIs<dao::SpinResponse>(b, [](const auto& r) {
                 return r.code == 0 && r.slot.size() == 5 && r.slot[0].size() == 3 && r.slot[2].size() == 4;
             });
         }},
        {"game/ninja", "POST", framed(wire::simple(9, "", 0, 0, 100)),
         [](const std::string& b) {
             // One request here yields a list of one to three spins. The emptiness test has to
             // precede responseList[0].
             return replyIs<dao::SpinResponseList>(b, [](const auto& r) {
                 return !r.responseList.empty() && r.responseList.size() <= 3 && r.responseList[0].slot.size() == 5 &&
                        r.responseList[0].slot[0].size() == 4;
             });
         }},
        {"bonus/enter", "POST", framed(wire::simple(2)),
         [](const std::string& b) {
             return replyIs<dao::BonusResponse>(b, [](const auto& r) { return !r.succeed; });  // no bonus won
         }},
        {"bonus/click", "POST", framed(wire::simple(2, "END", 0, 0, 0, 500)),
         [](const std::string& b) {
             // The last argument claims a win of 500, but no bonus round is open for this account,
             // so the claim is refused.
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return !r.succeed; });
         }},
        {"confirm", "POST", framed(wire::simple(0, "logon_bonus")),
         [](const std::string& b) {
             // The "login" row above was the device's second log-in: the second step of the table.
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return r.succeed && r.inum1 == 1000; });
         }},
        {"mini/card", "POST", framed(wire::simple(0)),
         [](const std::string& b) {
             return replyIs<dao::ScratchCardResponse>(
                 b, [](const auto& r) { return r.priceMap.size() == 2 && r.cardCount == 0; });
         }},
        {"/slots_machine_ask/1.0", "POST", framed(wire::simple(0)),
         [](const std::string& b) {
             // These two command names begin with a slash and the server root ends with one, so
             // the URL contains a double slash. The slash belongs to the name and must stay for
             // the comparison with the command table.
             return replyIs<dao::SlotMachineAskResponse>(
                 b, [](const auto& r) { return r.machineInfos.size() == 2 && r.machineInfos.at(1).diamondPrice == 0; });
         }},
        {"/slots_machine_play/1.0", "POST", framed(wire::simple(0, "", 1)),
         [](const std::string& b) {
             // The 1 sent in inum1 comes back as bonusSceneID, and it is the entry that the row
             // before found at a diamond price of 0.
             return replyIs<dao::BonusResponse>(
                 b, [](const auto& r) { return r.succeed && r.bonusSceneID == 1 && r.bonusToWin > 0; });
         }},
        {"onlinebonus", "POST", framed(wire::simple(0, "ask", 1)),
         [](const std::string& b) {
             return replyIs<dao::AskOnlineBonusResponse>(
                 b, [](const auto& r) { return r.hasGift && r.todayLeftCount == 5; });
         }},
        {"mission/change", "POST", framed(wire::simple(0, "", 3)),
         [](const std::string& b) {
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return r.succeed && r.inum1 == 0; });
         }},
        {"mission/take", "POST", framed(wire::simple(0, "", 0)),
         [](const std::string& b) {
             return replyIs<dao::TakeMissionResponse>(b,
                                                      [](const auto& r) { return !r.ready && r.takeNode.nodeID == 0; });
         }},
        {"mail/take", "POST", framed(wire::simple(0, "", 2, 102)),
         [](const std::string& b) {
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return r.succeed && r.inum1 == 5000; });
         }},
        {"champ/enter", "POST", framed(wire::simple(1000)),
         [&](const std::string& b) {
             // Captures by reference to reach serial1000, which outlives the table. Entering a
             // room answers with both the tournament and the game entry, so the room id 1000 also
             // appears as the jackpot's scene id.
             return replyIs<dao::EnterChampResponse>(b, [&](const auto& r) {
                 return r.champInfo.property.roomId == 1000 && r.champInfo.property.serialId == serial1000 &&
                        r.enterGameResponse.refresh.jackpot.sceneID == 1000;
             });
         }},
        {"champ/info", "POST", framed(wire::simple(1001)),
         [](const std::string& b) {
             return replyIs<dao::InfoChampResponse>(b, [](const auto& r) { return r.property.roomId == 1001; });
         }},
        {"champ/refresh", "POST", framed(wire::simple(1000, "", serial1000)),
         [](const std::string& b) {
             // jumpChamp stays false because the serial sent is still the running tournament's. It
             // turns true once that tournament has ended.
             return replyIs<dao::RefreshChampResponse>(b,
                                                       [](const auto& r) { return r.totalUsers == 6 && !r.jumpChamp; });
         }},
        {"champ/result", "POST", framed(wire::simple(1000, "", serial1000)),
         [&](const std::string& b) {
             return replyIs<dao::ResultChampResponse>(
                 b, [&](const auto& r) { return !r.roomClosed && r.lastRecord.serialId == serial1000; });
         }},
        {"champ/select", "POST", headerOnly(),
         [](const std::string& b) {
             return replyIs<dao::SelectChampResponse>(b, [](const auto& r) { return r.properties.size() == 2; });
         }},
        {"champ/spin", "POST", framed(wire::simple(1000, "", 0, serial1000, 100)),
         [](const std::string& b) {
             return replyIs<dao::SpinChampResponse>(
                 b, [](const auto& r) { return r.spinResponse.slot.size() == 5 && !r.refresh.jumpChamp; });
         }},
        {"champ/take", "POST", framed(wire::simple(1000, "all", 0)),
         [](const std::string& b) {
             return replyIs<dao::SimpleResponse>(b, [](const auto& r) { return !r.succeed; });  // nothing finished yet
         }},
    };
    std::set<std::string> covered;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        wire::Options options;
        options.method = row.method;
        wire::Result r = wire::send(server.root() + row.command, row.body(), options);
        // Transport and status failures stop the whole test, since later rows build on the state
        // left by earlier ones. A wrong reply value is only recorded, so the remaining rows still
        // run.
        ASSERT_EQ(r.code, CURLE_OK);
        ASSERT_EQ(r.status, 200);
        EXPECT_TRUE(row.check(r.body));
        covered.insert(row.command);
    }
    // The set was filled only with commands that were answered with 200, so a count of 0 names a
    // command that no row reached.
    for (const auto& command : testserver::commandTable())
        EXPECT_EQ(covered.count(std::string(command.command)), 1u) << command.command;
}

TEST_F(ThreadedTestServerTest, HeaderAndRecordAreReadBackExactly) {
    RequestHeader h = login();
    h.serial = 17;
    // Packs version 2.5.9 one byte per part: 131072 + 1280 + 9 = 132361, or 0x020509. The three
    // parts differ, so bytes read in the wrong order would not compare equal below.
    h.appVersion = (2 << 16) | (5 << 8) | 9;
    // The header is framed directly, not through next(), so that serial 17 is what goes out and
    // can be looked up in the journal.
    ASSERT_EQ(post("game/spin", wire::frame(h, wire::simple(3, "", 2, 0, 100))).status, 200);
    ASSERT_EQ(post("world/entry", h.bytes()).status, 200);

    auto spin = server.journal().last("game/spin");
    ASSERT_TRUE(spin && spin->header);
    EXPECT_EQ(spin->header->uid, h.uid);
    EXPECT_EQ(spin->header->token, h.token);
    EXPECT_EQ(spin->header->serial, 17);
    EXPECT_EQ(spin->header->appVersion, h.appVersion);
    // rfind with position 0 succeeds only at the start of the text, so this is a prefix test.
    // Whatever the record text holds after inum3 is left open. It also documents the argument
    // order of wire::simple: scene, message, then the three integers.
    EXPECT_EQ(spin->record.rfind("sceneID=3 msg= inum1=2 inum2=0 inum3=100", 0), 0u) << spin->record;
    dao::SimpleRequest typed;
    ASSERT_TRUE(spin->decode(typed));
    EXPECT_EQ(typed.sceneID, 3);
    EXPECT_EQ(typed.inum3, 100);
    EXPECT_EQ(spin->tryNumber, 1);
    EXPECT_EQ(spin->outcome, "reply");

    auto entry = server.journal().last("world/entry");
    ASSERT_TRUE(entry && entry->header);
    // The body is exactly one header long, which is why the journaled record text is empty.
    EXPECT_EQ(entry->bodySize(), RequestHeader::kSize);
    EXPECT_EQ(entry->record, "");
}

TEST_F(ThreadedTestServerTest, HeaderChecksAnswerLikeTheGameServer) {
    const RequestHeader first = next(login("device-7"));
    // Each altered header is a copy of the valid one with a single field changed, so the status
    // can be put down to that field.
    RequestHeader stranger = first;
    stranger.uid = 999;
    RequestHeader wrongToken = first;
    wrongToken.token = std::string(32, 'f');
    struct Case {
        const char* what;
        std::string body;
        long status;
    };
    // The unknown account still carries a token the server issued and is answered 824, so a
    // missing account is reported as such and not as a token mismatch. The header without a record
    // gets 400 here because "game/entry" needs one, while "world/entry" accepts the header alone.
    const Case cases[] = {
        {"a token that is not the account's", wire::frame(wrongToken, wire::simple(0)), 823},
        {"an account the server does not know", wire::frame(stranger, wire::simple(0)), 824},
        {"a body shorter than a header", std::string(20, 'x'), 400},
        {"a header without its record", first.bytes(), 400},
        {"the current session", wire::frame(first, wire::simple(0)), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post("game/entry", c.body).status, c.status);
    }

    // A second log-in of the same device, as from another phone, moves the session.
    const RequestHeader second = next(login("device-7"));
    // The account stays the same and only its token is replaced. The old header therefore fails
    // with 823, the token status, and not with 824.
    EXPECT_EQ(second.uid, first.uid);
    EXPECT_EQ(post("game/entry", wire::frame(first, wire::simple(0))).status, 823);
    EXPECT_EQ(post("game/entry", wire::frame(second, wire::simple(0))).status, 200);

    testserver::VersionOptions v;
    // One above the fixture's version is the smallest minimum that shuts it out. The header used
    // next was accepted just before, so the 810 comes from this setting alone.
    v.minimumAppVersion = kAppVersion + 1;
    server.scenario().setVersion(v);
    EXPECT_EQ(post("game/entry", wire::frame(second, wire::simple(0))).status, 810);
}

TEST_F(ThreadedTestServerTest, EachFaultReachesTheWireOnItsTry) {
    const RequestHeader h = login();
    // Separates what the client sees from what the journal records. With transferError set there
    // is no HTTP answer, so the status in that case is not compared. bodyDecodes and bodyEmpty
    // tell a missing body from one that arrived damaged.
    struct Case {
        Fault fault;
        std::string outcome;
        bool transferError;
        long status;
        bool bodyDecodes;
        bool bodyEmpty;
    };
    const std::vector<Case> cases = {
        {Fault::httpStatus(404), "status 404", false, 404, false, true},
        {Fault::httpStatus(810), "status 810", false, 810, false, true},
        {Fault::httpStatus(811), "status 811", false, 811, false, true},
        {Fault::httpStatus(823), "status 823", false, 823, false, true},
        {Fault::httpStatus(824), "status 824", false, 824, false, true},
        {Fault::httpStatus(500), "status 500", false, 500, false, true},
        {Fault::emptyBody(), "empty body", false, 200, false, true},
        {Fault::truncated(), "truncated", false, 200, false, false},
        {Fault::garbage(), "garbage", false, 200, false, false},
        {Fault::dropped(), "drop", true, 0, false, true},  // the state moved: the reply is what was lost
        {Fault::delayed(std::chrono::milliseconds(30)), "delay 30ms", false, 200, true, false},
    };
    // Tries count from 1 while the cases count from 0, so case 0 is scripted for try 1 and case 10
    // for try 11. The twelfth request has no script.
    for (std::size_t i = 0; i < cases.size(); ++i)
        server.scenario().fail("game/entry", static_cast<int>(i) + 1, cases[i].fault);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.outcome);
        // Exactly one request per case: a second one to "game/entry" here would use up the next
        // case's fault.
        wire::Result r = post("game/entry", h, wire::simple(4));
        EXPECT_EQ(r.code != CURLE_OK, c.transferError) << curl_easy_strerror(r.code);
        if (!c.transferError) {
            EXPECT_EQ(r.status, c.status);
        }
        dao::EnterGameResponse reply;
        // The empty test comes first so that an empty body counts as not decoding, whatever the
        // decoder would make of zero bytes.
        EXPECT_EQ(!r.body.empty() && wire::decode(r.body, reply), c.bodyDecodes);
        EXPECT_EQ(r.body.empty(), c.bodyEmpty);
        auto journaled = server.journal().last("game/entry");
        ASSERT_TRUE(journaled);
        EXPECT_EQ(journaled->tryNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(journaled->outcome, c.outcome);
    }
    // The try after the scripted ones is answered normally.
    auto reply = call<dao::EnterGameResponse>("game/entry", h, wire::simple(4));
    EXPECT_EQ(reply.refresh.jackpot.sceneID, 4);
}

TEST_F(ThreadedTestServerTest, FixedReplyIsSentAsGivenAndLeavesTheAccountAlone) {
    const RequestHeader h = login();
    dao::SpinResponse fixed;
    fixed.__set_slot({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}});
    fixed.__set_totalWin(777);
    server.scenario().reply("game/spin", 1, fixed);
    // Reads the balance from the server's state, since the scripted reply says nothing reliable
    // about it. The account exists because login() created it, so the result of find() can be
    // dereferenced.
    const double goldBefore = server.withState([&](testserver::GameState& s) { return s.find(h.uid)->gold; });

    auto spin = call<dao::SpinResponse>("game/spin", h, wire::simple(0, "", 0, 0, 100));
    EXPECT_EQ(spin.slot, fixed.slot);
    EXPECT_EQ(spin.totalWin, 777);
    // Exact equality of doubles is right here: the balance must be untouched, not recalculated to
    // a close value.
    EXPECT_EQ(server.withState([&](testserver::GameState& s) { return s.find(h.uid)->gold; }), goldBefore);
    EXPECT_EQ(server.journal().last("game/spin")->outcome, "fixed reply");
    // The second try is the server's own spin again: it charges the bet.
    auto own = call<dao::SpinResponse>("game/spin", h, wire::simple(0, "", 0, 0, 100));
    EXPECT_EQ(own.code, 0);
    // The bet sent in inum3 is 100 and the server's own spin reports twenty times that, 2000. The
    // scripted reply never set this field, so the value also shows that the second try was
    // computed.
    EXPECT_EQ(own.expValue, 20 * 100);
}

// Plays twelve spins on a server of its own and returns the grids, ordered by spin, then column,
// then symbol. Device, scene and bet are fixed, so two calls differ only in the seed. A server
// that fails to start gives an empty list.
std::vector<std::vector<std::vector<int>>> spinsWithSeed(std::uint64_t seed) {
    testserver::TestServer server(testserver::ServerOptions{0, false, seed, ""});
    std::vector<std::vector<std::vector<int>>> grids;
    if (!server.start()) return grids;
    Player player(server);
    const RequestHeader h = player.login("same-device");
    for (int i = 0; i < 12; ++i)
        grids.push_back(player.call<dao::SpinResponse>("game/spin", h, wire::simple(7, "", 0, 0, 100)).slot);
    return grids;
}

TEST(ThreadedTestServerSeedTest, SameSeedGivesSameSpins) {
    auto first = spinsWithSeed(11);
    // Without this, two servers that failed to start would return equal empty lists and the
    // comparison of equal seeds would pass.
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(spinsWithSeed(11), first);
    EXPECT_NE(spinsWithSeed(12), first);
}

TEST_F(ThreadedTestServerTest, ForcedBonusGivesAScriptAndPaysWhatTheServerPromised) {
    const RequestHeader h = login();
    // The outcome is bound to try 1, so it has to be registered before the first spin, and its
    // result is asserted because the later steps all need the bonus.
    ASSERT_TRUE(server.scenario().force("game/spin", 1, 0, testserver::Forced::Bonus));
    auto spin = call<dao::SpinResponse>("game/spin", h, wire::simple(0, "", 0, 0, 100));
    ASSERT_EQ(spin.bonusTimes, 1);
    EXPECT_EQ(spin.bonusSceneID, 0);

    // Asks for the entry before the round is entered, to see that the won bonus is announced to a
    // client that comes back to the scene.
    auto entry = call<dao::EnterGameResponse>("game/entry", h, wire::simple(0));
    EXPECT_TRUE(entry.hasBonus);
    auto bonus = call<dao::BonusResponse>("bonus/enter", h, wire::simple(0));
    ASSERT_TRUE(bonus.succeed);
    ASSERT_FALSE(bonus.bonusInfo.empty());
    EXPECT_EQ(entry.bonusNotGet, 0) << "the open round is not owed on top of its own pay-out";

    // The server pays its own amount, whatever the client claims.
    auto click = call<dao::SimpleResponse>("bonus/click", h, wire::simple(0, "END", 0, 0, 0, 1.0));
    EXPECT_TRUE(click.succeed);
    EXPECT_EQ(click.inum1, bonus.bonusToWin);
    // dnum1 is the balance after the pay-out: the gold left after the spin plus the promised
    // amount, with nothing taken from the 1.0 claimed in the request.
    EXPECT_DOUBLE_EQ(click.dnum1, spin.gold + bonus.bonusToWin);
    // The first END closed the round, so a repeated one finds nothing to pay. This is what keeps a
    // resent request from paying twice.
    EXPECT_FALSE(call<dao::SimpleResponse>("bonus/click", h, wire::simple(0, "END")).succeed);
}

TEST_F(ThreadedTestServerTest, FreeSpinsAreWonThenPlayedWithoutABet) {
    const RequestHeader h = login();
    ASSERT_TRUE(server.scenario().force("game/spin", 1, 0, testserver::Forced::FreeSpins));
    auto won = call<dao::SpinResponse>("game/spin", h, wire::simple(0, "", 0, 0, 100));
    ASSERT_GT(won.freeSpinTimes, 0);
    EXPECT_EQ(won.freeSpinLeft, won.freeSpinTimes);
    // The spin that wins the free spins is itself an ordinary paid one.
    EXPECT_FALSE(won.isFreeSpin);

    auto free = call<dao::SpinResponse>("game/spin", h, wire::simple(0, "", 0, 0, 100));
    EXPECT_TRUE(free.isFreeSpin);
    // One spin is used up, and any won during it are added. With 10 won and 2 more gained on this
    // spin, 10 - 1 + 2 = 11 are left.
    EXPECT_EQ(free.freeSpinLeft, won.freeSpinTimes - 1 + free.freeSpinTimes);
    // The bet of 100 is still sent, yet the balance changes only by the win, which shows that it
    // was not charged.
    EXPECT_DOUBLE_EQ(free.gold, won.gold + free.spinWin);
    // Despite its name, hasFreeSpin holds the number of spins left and not a flag.
    EXPECT_EQ(call<dao::EnterGameResponse>("game/entry", h, wire::simple(0)).hasFreeSpin, free.freeSpinLeft);
}

TEST_F(ThreadedTestServerTest, ServerClockMovesTheTimeBonusAndTheTournaments) {
    using testserver::Economy;
    const RequestHeader h = login();
    // Uses EXPECT because GoogleTest's ASSERT macros return without a value, which a lambda
    // returning a record does not allow. On a failed decode the caller gets whatever the record
    // then holds.
    auto timeBonus = [&] {
        dao::TimeBonusResponse r;
        EXPECT_TRUE(wire::decode(post("world/bonus", next(h).bytes()).body, r));
        return r;
    };
    auto advance = [&](std::int64_t ms) { server.withState([ms](testserver::GameState& s) { s.advance(ms); }); };

    const auto first = timeBonus();
    EXPECT_TRUE(first.ready);
    const auto early = timeBonus();
    EXPECT_FALSE(early.ready);
    // The first request started the new period, so the whole of it is still left. The exact
    // comparison depends on the server's clock not moving on between the two requests.
    EXPECT_EQ(early.timeLeft, Economy::kTimeBonusPeriodMs);
    auto paid = call<dao::SimpleResponse>("confirm", h, wire::simple(0, "time_bonus"));
    EXPECT_TRUE(paid.succeed);
    // Asking only announces the amount and "confirm" pays it, once. The second confirmation below
    // is refused although the announced bonus is the same.
    EXPECT_EQ(paid.inum1, first.totalGold);
    EXPECT_FALSE(call<dao::SimpleResponse>("confirm", h, wire::simple(0, "time_bonus")).succeed);
    advance(Economy::kTimeBonusPeriodMs);
    EXPECT_TRUE(timeBonus().ready);

    // A tournament runs its time; when it ends the room moves on and its prize is taken once.
    const int serial = call<dao::EnterChampResponse>("champ/enter", h, wire::simple(1000)).champInfo.property.serialId;
    EXPECT_FALSE(
        call<dao::SpinChampResponse>("champ/spin", h, wire::simple(1000, "", 0, serial, 100)).refresh.jumpChamp);
    EXPECT_FALSE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "all", serial)).succeed);
    // A full duration is enough to end the running tournament however much of it has already
    // passed, and the serial is then expected to go up by just one.
    advance(Economy::kChampDurationMs);
    EXPECT_TRUE(call<dao::RefreshChampResponse>("champ/refresh", h, wire::simple(1000, "", serial)).jumpChamp);
    // The ended tournament can still be asked for by its old serial, even though the room has
    // moved on to the next one.
    auto result = call<dao::ResultChampResponse>("champ/result", h, wire::simple(1000, "", serial));
    EXPECT_TRUE(result.roomClosed);
    EXPECT_EQ(result.lastRecord.serialId, serial);
    auto info = call<dao::InfoChampResponse>("champ/info", h, wire::simple(1000));
    EXPECT_EQ(info.property.serialId, serial + 1);
    ASSERT_EQ(info.histories.size(), 1u);
    EXPECT_EQ(info.histories[0].serialId, serial);
    EXPECT_TRUE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "all", serial)).succeed);
    EXPECT_FALSE(call<dao::SimpleResponse>("champ/take", h, wire::simple(1000, "all", 0)).succeed);
}

TEST_F(ThreadedTestServerTest, DeadRootsFailTheProbeAndAnyStatusCountsAsAnAnswer) {
    testserver::DeadRoot refusing(testserver::DeadRoot::Mode::Refuse);
    testserver::DeadRoot hangingUp(testserver::DeadRoot::Mode::HangUp);
    ASSERT_TRUE(refusing.ok() && hangingUp.ok());
    // Only requests to this server count as its tries. The probes of the two dead roots go to
    // other ports, so the first "hello" sent to it below is still try 1.
    server.scenario().fail("hello", 1, Fault::httpStatus(404));
    wire::Options head;
    head.method = "HEAD";

    EXPECT_EQ(wire::send(refusing.root() + "hello", "", head).code, CURLE_COULDNT_CONNECT);
    const CURLcode hung = wire::send(hangingUp.root() + "hello", "", head).code;
    // How curl reports a connection closed without an answer depends on how the close arrives: an
    // orderly end gives "got nothing", a reset gives a receive error.
    EXPECT_TRUE(hung == CURLE_GOT_NOTHING || hung == CURLE_RECV_ERROR) << curl_easy_strerror(hung);
    wire::Result answered = wire::send(server.root() + "hello", "", head);
    EXPECT_EQ(answered.code, CURLE_OK);
    // The transfer itself succeeded, so a probe that looks only at the curl code takes a 404 as
    // proof that the server is there.
    EXPECT_EQ(answered.status, 404);
    EXPECT_EQ(server.journal().last("hello")->method, "HEAD");
    // A "hello" of the server itself that fails.
    server.scenario().fail("hello", 2, Fault::dropped());
    EXPECT_EQ(wire::send(server.root() + "hello", "", head).code, CURLE_GOT_NOTHING);
    EXPECT_EQ(wire::send(server.root() + "hello", "", head).code, CURLE_OK);
}

TEST_F(ThreadedTestServerTest, ListensOnLoopbackOnly) {
    EXPECT_EQ(server.root(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
    // The kernel's table of TCP sockets: the listening one is bound to 127.0.0.1 and to nothing else.
    std::ifstream table("/proc/net/tcp");
    ASSERT_TRUE(table);
    char port[8];
    // The kernel prints ports as four uppercase hex digits, so 8080 is looked for as 1F90.
    std::snprintf(port, sizeof(port), "%04X", server.port());
    std::string line;
    int listening = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is a listening socket, which leaves out connections using the same port. The
        // table's heading line drops out here too, since its fourth word is not 0A.
        if (state != "0A" || local.substr(local.find(':') + 1) != port) continue;
        ++listening;
        EXPECT_EQ(local.substr(0, local.find(':')), "0100007F");
    }
    // Also guards the loop: with no matching row the address check would never have run.
    EXPECT_EQ(listening, 1);
}

TEST_F(ThreadedTestServerTest, JournalNumbersConcurrentTriesOnce) {
    constexpr int kThreads = 4;
    constexpr int kEach = 8;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < kEach; ++i) wire::send(server.root() + "world/refresh", "");
        });
    }
    for (auto& t : threads) t.join();
    // Asserted because the set built below must not be empty when its first and last elements are
    // read.
    ASSERT_TRUE(server.journal().waitForCount("world/refresh", kThreads * kEach, kWait));
    std::set<int> tries;
    for (const auto& e : server.journal().entries("world/refresh")) {
        tries.insert(e.tryNumber);
        EXPECT_EQ(e.status, 200);
    }
    // Four threads with eight requests each make 32 tries. 32 distinct numbers with 1 as the
    // lowest and 32 as the highest leave no room for a gap or a duplicate.
    EXPECT_EQ(tries.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*tries.begin(), 1);
    EXPECT_EQ(*tries.rbegin(), kThreads * kEach);
}

TEST_F(ThreadedTestServerTest, StopEndsAPendingDelayOrHoldAndTheServerStopsWithItsOwner) {
    server.scenario().failAlways("world/refresh", Fault::delayed(std::chrono::hours(1)));
    server.scenario().hold("hello", 0);
    // Each request blocks until the server lets it go, so both need a thread of their own. Their
    // results do not matter, only that they return.
    std::thread delayed([this] { wire::send(server.root() + "world/refresh", ""); });
    std::thread held([this] { wire::send(server.root() + "hello", ""); });
    // Both requests must have reached the server before it stops. Otherwise they would merely fail
    // to connect, and the test would say nothing about ending a delay or a hold.
    ASSERT_TRUE(server.waitForTry("world/refresh", 1, kWait));
    ASSERT_TRUE(server.waitForTry("hello", 1, kWait));
    // Both end as soon as the server stops, well before their cap.
    const auto stopping = std::chrono::steady_clock::now();
    server.stop();
    delayed.join();
    held.join();
    // The measured time includes both joins, so it covers the clients getting away as well as
    // stop() returning.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, Fault::kMaxDelay);
    EXPECT_FALSE(server.running());
    EXPECT_NE(wire::send(server.root() + "hello", "").code, CURLE_OK);
}

TEST(ThreadedReplyDelayTest, EveryAnswerWaitsForTheReplyDelayAndStopEndsTheWait) {
    testserver::ServerOptions options;
    options.replyDelay = Fault::kMaxDelay;
    testserver::TestServer server(options);
    ASSERT_TRUE(server.start());
    wire::Options head;
    head.method = "HEAD";
    std::thread client([&server, &head] { wire::send(server.root() + "hello", "", head); });
    // An EXPECT on purpose: leaving the test here would destroy a thread that has not been joined,
    // and that ends the whole process.
    EXPECT_TRUE(server.waitForTry("hello", 1, kWait));
    // Received, and neither the command nor a scenario delays it, yet not answered: answers are
    // journaled before they go out.
    EXPECT_FALSE(server.journal().last("hello"));
    // Stopping does not wait the delay out.
    const auto stopping = std::chrono::steady_clock::now();
    server.stop();
    client.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, Fault::kMaxDelay);
}

}  // namespace
