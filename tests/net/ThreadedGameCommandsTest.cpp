// Every machine, lobby and tournament command, one row each: what goes out, what the reply does to
// the cache and the caller, and how a failure ends.
#include "tests/net/GameCommandsFixture.h"

#include <boost/make_shared.hpp>

#include "net/handlers/ChampEnterHandler.h"
#include "net/handlers/ChampInfoHandler.h"
#include "net/handlers/ChampRefreshHandler.h"
#include "net/handlers/ChampResultHandler.h"
#include "net/handlers/ChampSelectHandler.h"
#include "net/handlers/ChampSpinHandler.h"
#include "net/handlers/ChampTakeHandler.h"
#include "net/handlers/ChangeMissionHandler.h"
#include "net/handlers/ConfirmHandler.h"
#include "net/handlers/EnterBonusHandler.h"
#include "net/handlers/EnterGameHandler.h"
#include "net/handlers/EnterLumenvaleHandler.h"
#include "net/handlers/FinishBonusHandler.h"
#include "net/handlers/OnlineBonusHandler.h"
#include "net/handlers/RefreshGameHandler.h"
#include "net/handlers/RefreshLumenvaleHandler.h"
#include "net/handlers/ScratchCardHandler.h"
#include "net/handlers/SlotsMachineAskHandler.h"
#include "net/handlers/SlotsMachineHandler.h"
#include "net/handlers/SpinHandler.h"
#include "net/handlers/TakeBonusHandler.h"
#include "net/handlers/TakeMailRewardHandler.h"
#include "net/handlers/TakeMissionHandler.h"
#include "net/handlers/TimeBonusHandler.h"

namespace gamecmd {
namespace {

using testserver::Fault;
using Button = GeneralDialog::Button;
using DataCheck = std::function<void(void*)>;
using FixReply = std::function<void(testserver::Scenario&, const std::string&)>;

// The body shapes a command can have. The first two begin with the request header, and
// checkRequest goes on to compare its fields. The last two carry no header at all: sceneIdOnly is
// just four bytes and empty is nothing.
enum class Form { headerRecord, headerOnly, sceneIdOnly, empty };

// --- replies the server is told to give, each easy to tell from a default record ---

dao::SimpleResponse simpleReply() {
    // Shared by many rows, and some fields matter to particular handlers. mission/change takes
    // inum1, so node 4 becomes current, and the bonus end stores dnum2 as the free spin win, which
    // it does only when succeed is true.
    dao::SimpleResponse r;
    r.__set_succeed(true);
    r.__set_inum1(4);
    r.__set_inum2(8);
    r.__set_dnum1(2.5);
    r.__set_dnum2(1500.0);
    return r;
}

// The pool grows with the venue, for example 1000.0 * (5 + 1) = 6000 for venue 5, so two entries
// of a list never look alike and a mixed-up order would show in the bytes.
dao::JackpotRespInfo pool(int venue) {
    dao::JackpotRespInfo j;
    j.__set_sceneID(venue);
    j.__set_jackpotPool(1000.0 * (venue + 1));
    j.__set_lastWnName("Ann");
    return j;
}

dao::RefreshLumenvaleResponse pools(int count) {
    dao::RefreshLumenvaleResponse r;
    std::vector<dao::JackpotRespInfo> list;
    // Venues are numbered from 0, so pools(16) holds venues 0 to 15. Sixteen is the smallest count
    // the refresh handler accepts without logging an error.
    for (int v = 0; v < count; ++v) list.push_back(pool(v));
    r.__set_jackpotList(list);
    return r;
}

dao::RefreshGameResponse venuePool() {
    dao::RefreshGameResponse r;
    // Venue 5 matches the place from which the game/entry and game/refresh rows are sent.
    r.jackpot = pool(5);
    return r;
}

dao::EnterGameResponse gameEntry() {
    dao::EnterGameResponse r;
    // The entry reply carries a refresh record inside it. The game/entry row checks it in two
    // places: as part of enterGameResponse and on its own in refreshGameResponse.
    r.__set_refresh(venuePool());
    r.__set_level(7);
    r.__set_hasBonus(true);
    r.__set_expBuff(2);
    r.__set_recommondJackpotBetIds({3, 4});
    return r;
}

// The win and the buff are parameters so that each user of this record gets values of its own: 900
// for the plain spin, 300 and 0 in the chain, 700 for the tournament. They all end up in the same
// spin slot, so the win tells which command wrote it last.
dao::SpinResponse spin(int totalWin, int expBuff) {
    dao::SpinResponse r;
    r.__set_code(0);
    r.__set_gold(999.0);
    r.__set_slot({{1, 2, 3}, {4, 5, 6}});
    r.__set_expBuff(expBuff);
    r.__set_totalWin(totalWin);
    return r;
}

dao::SpinResponseList spinChain() {
    dao::SpinResponseList r;
    // The two results differ in both win and buff, so the check of the spin slot can tell the
    // first from the last.
    r.__set_responseList({spin(300, 5), spin(0, 6)});
    return r;
}

dao::BonusResponse bonus() {
    // Used for bonus/enter and for the slot machine play, since both replies land in
    // bonusResponse.
    dao::BonusResponse r;
    r.__set_bonusSceneID(5);
    r.__set_bonusToWin(600);
    r.__set_bonusInfo({{1, 2}, {3}});
    return r;
}

dao::ScratchCardResponse scratchCard() {
    dao::ScratchCardResponse r;
    r.__set_cardCount(4);
    r.__set_goldToWin(500);
    r.__set_itemInfo({{1, 1, 1}});
    return r;
}

dao::SlotMachineAskResponse slotMachines() {
    dao::SlotMachineInfo info;
    info.__set_machineId(1);
    info.__set_golds({100, 200});
    dao::SlotMachineAskResponse r;
    // The map key equals the machineId inside the record.
    r.__set_machineInfos({{1, info}});
    r.__set_todayHasPlayFirstSlotMachine(true);
    return r;
}

dao::EnterLumenvaleResponse worldEntry() {
    dao::EnterLumenvaleResponse r;
    // The nested list has the full 16 entries and is expected in refreshLumenvaleResponse as well
    // as inside the entry record.
    r.__set_refresh(pools(16));
    r.__set_level(3);
    r.__set_tbTimeLeft(60000);
    return r;
}

dao::TimeBonusResponse timeBonus() {
    dao::TimeBonusResponse r;
    r.__set_ready(true);
    r.__set_totalGold(300);
    return r;
}

dao::AskOnlineBonusResponse onlineAsk() {
    dao::AskOnlineBonusResponse r;
    r.__set_hasGift(true);
    r.__set_awardValue(1000);
    r.__set_todayLeftCount(2);
    return r;
}

dao::TakeMissionResponse missionClaim() {
    dao::TakeMissionResponse r;
    // Not ready, so no next node is set. The claimed node is 1 although the row asks for 2; that
    // difference lets the row's data check show which of the two reaches the callback.
    r.__set_ready(false);
    r.__set_takeNode(missionNode(1, 9));
    return r;
}

dao::RefreshChampResponse standings() {
    // Also nested in the info and spin replies of the tournament, where it is compared as part of
    // the whole record.
    dao::RefreshChampResponse r;
    r.prizePool = 5000.0;
    r.totalUsers = 12;
    r.selfIndex = 3;
    return r;
}

dao::InfoChampResponse champInfo() {
    dao::InfoChampResponse r;
    r.property.roomId = 1000;
    r.property.serialId = 7;
    r.refresh = standings();
    return r;
}

dao::EnterChampResponse champEntry() {
    dao::EnterChampResponse r;
    r.champInfo = champInfo();
    r.enterGameResponse = gameEntry();
    // The level is changed from 7 to 8 because the game/entry row has already put a record with
    // level 7 into the same slot. Without the difference, a tournament entry that left the slot
    // alone would still pass.
    r.enterGameResponse.__set_level(8);
    return r;
}

dao::ResultChampResponse champResult() {
    dao::ResultChampResponse r;
    r.roomClosed = true;
    // The same serial as the champ/result row sends and expects back as its status.
    r.lastRecord.serialId = 9;
    r.lastRecord.rank = 2;
    return r;
}

dao::SelectChampResponse champRooms() {
    dao::SelectChampResponse r;
    r.properties.resize(2);
    r.properties[0].roomId = 1000;
    r.properties[1].roomId = 1001;
    r.serverTime = 77;
    return r;
}

dao::SpinChampResponse champSpin() {
    dao::SpinChampResponse r;
    // A win of 700 differs from what the earlier spin rows left in the slot, so the check fails
    // unless this reply was copied in.
    r.spinResponse = spin(700, 1);
    r.refresh = standings();
    return r;
}

// --- row parts ---

template <class T>
FixReply replies(const T& record) {
    // The record is captured by value, because the rows outlive the locals they are built from.
    // The command comes in as an argument, so one helper serves commands that several rows share.
    return [record](testserver::Scenario& s, const std::string& command) { s.reply(command, 0, record); };
}

template <class T>
DataCheck dataIs(const T& expected) {
    // The expected bytes are made once, when the row is built, and compared inside the callback. T
    // has to be the type the handler really passes, because the cast from void* checks nothing.
    // The ASSERT leaves only this lambda, which is enough to keep a null pointer from being
    // dereferenced.
    return [bytes = wire(expected)](void* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(wire(*static_cast<const T*>(d)), bytes);
    };
}

template <class T>
Check holds(const boost::shared_ptr<T>& slot, const T& expected) {
    // The slot is captured by reference on purpose. A reply may point it at a new record after the
    // row was built, and a copied pointer would keep looking at the old one. The reference also
    // means that only slots that outlive the row may be passed.
    return [&slot, bytes = wire(expected)] {
        ASSERT_TRUE(slot);
        EXPECT_EQ(wire(*slot), bytes);
    };
}

// One command with its request, its reply and both endings. Rows name just the fields that differ
// from the defaults, and designated initializers must keep the order of declaration here, so a new
// field has to be added to the rows in its own position.
struct Row {
    const char* name = "";
    std::string command{};
    net::Connection* connection = nullptr;
    // Not every command sends it: mini/card goes out from place 3 with scene 0, and champ/result
    // from place 1000 asks for room 1001, which it gets as an argument.
    int place = 0;  // UserData::placeId at the send
    Form form = Form::headerRecord;
    dao::SimpleRequest body{};  // the record after the header, for Form::headerRecord
    Sender send{};
    FixReply reply{};
    std::optional<int> status = 0;  // none: never called back
    DataCheck data{};  // none: the callback gets null
    // Names of the slots that get a new object, compared as a whole list, so an unexpected
    // replacement fails just like a missing one. A slot that is only copied into belongs in cache
    // and not here: champ/enter changes enterGameResponse but replaces nothing.
    std::vector<std::string> replaced{};
    std::vector<Check> cache{};
    // In this table every silent row also leaves second unset: no spinner during the second try
    // and no dialog after it.
    bool silent = false;
    std::optional<Button> second{};  // the retry dialog's second button; none: fails quietly
};

// Has to be called after SetUp, because it reads the connection pointers and binds to the cache
// slots at that moment. The local replies are copied into the closures and may go out of scope.
std::vector<Row> rows() {
    net::Connection* fg = NetworkHelper::Impl.get();
    // The background connection carries the three refresh commands; every other row uses the
    // foreground one.
    net::Connection* bg = NetworkHelper::BgClient.get();
    const dao::SpinResponseList chain = spinChain();
    const dao::EnterGameResponse entry = gameEntry();
    const dao::EnterLumenvaleResponse world = worldEntry();
    const dao::EnterChampResponse champ = champEntry();
    // The scene 77 is deliberately not the place 5 of its rows. TakeBonusHandler must send the
    // caller's record as it is, so the server has to see 77.
    auto report = boost::make_shared<dao::SimpleRequest>(simpleRequest(77, "pick", 2));
    // Built with scene 0, while the confirm row expects 5 both in the body and in this very record
    // afterwards. ConfirmHandler fills in the place itself, in contrast to the bonus record above.
    auto timeBonusClaim = boost::make_shared<dao::SimpleRequest>(simpleRequest(0, "time_bonus"));
    // The rows run in this order on one cache, so values left by a row are still there for the
    // next ones. Several share a command text, such as bonus/click and onlinebonus, and work only
    // because each request ends before the next row starts. The status is 0 except for
    // champ/refresh, champ/result and champ/spin, which give back the serial they were sent (42, 9
    // and 7), and two rows that are never called back.
    return {
        // Machine and bonus commands.
        {.name = "game/entry", .command = "game/entry", .connection = fg, .place = 5, .body = simpleRequest(5),
         .send = [](auto cb) { return EnterGameHandler::send(cb, nullptr); }, .reply = replies(entry),
         .replaced = {"enterGameResponse"},
         .cache = {holds(NetworkData::enterGameResponse, entry), holds(NetworkData::refreshGameResponse, entry.refresh)},
         .second = GeneralDialog::RELOGIN},
        {.name = "game/spin", .command = "game/spin", .connection = fg, .place = 5, .body = simpleRequest(5, "", 2, 0, 500),
         .send = [](auto cb) { return SpinHandler::send(cb, nullptr); }, .reply = replies(spin(900, 3)),
         .replaced = {"spinResponse"},
         .cache = {holds(NetworkData::spinResponse, spin(900, 3)),
                   [] { EXPECT_EQ(NetworkData::enterGameResponse->expBuff, 3); }},
         .second = GeneralDialog::RELOGIN},
        {.name = "game/ninja", .command = "game/ninja", .connection = fg, .place = 9, .body = simpleRequest(9, "", 2, 0, 500),
         .send = [](auto cb) { return SpinHandler::send(cb, nullptr); }, .reply = replies(chain),
         .replaced = {"spinResponseList"},
         .cache = {holds(NetworkData::spinResponseList, chain), holds(NetworkData::spinResponse, chain.responseList[0])},
         .second = GeneralDialog::RELOGIN},
        {.name = "game/refresh", .command = "game/refresh", .connection = bg, .place = 5, .form = Form::sceneIdOnly,
         .send = [](auto cb) { return RefreshGameHandler::send(cb, nullptr); }, .reply = replies(venuePool()),
         .replaced = {"refreshGameResponse"}, .cache = {holds(NetworkData::refreshGameResponse, venuePool())},
         .silent = true},
        {.name = "bonus/enter", .command = "bonus/enter", .connection = fg, .place = 5, .body = simpleRequest(5),
         .send = [](auto cb) { return EnterBonusHandler::send(3, cb, nullptr); }, .reply = replies(bonus()),
         .replaced = {"bonusResponse"}, .cache = {holds(NetworkData::bonusResponse, bonus())},
         .second = GeneralDialog::RELOGIN},
        {.name = "bonus/click (end)", .command = "bonus/click", .connection = fg, .place = 5,
         .body = simpleRequest(5, "END", 0, 0, 0, 1234.5),
         .send = [](auto cb) { return FinishBonusHandler::send(1234.5, cb, nullptr); }, .reply = replies(simpleReply()),
         .replaced = {"simpleResponse"},
         .cache = {holds(NetworkData::simpleResponse, simpleReply()),
                   [] { EXPECT_EQ(NetworkData::spinResponse->freeSpinTotalWin, 1500.0); }},
         .second = GeneralDialog::RELOGIN},
        {.name = "bonus/click (caller's record)", .command = "bonus/click", .connection = fg, .place = 5,
         .body = simpleRequest(77, "pick", 2),
         .send = [report](auto cb) { return TakeBonusHandler::send(report, cb, nullptr); },
         .reply = replies(simpleReply()), .replaced = {"simpleResponse"},
         .cache = {holds(NetworkData::simpleResponse, simpleReply())}, .second = GeneralDialog::RELOGIN},
        {.name = "bonus/click (caller's record, no callback)", .command = "bonus/click", .connection = fg, .place = 5,
         .body = simpleRequest(77, "pick", 2),
         .send = [report](auto) { return TakeBonusHandler::send(report, nullptr, nullptr); },
         .reply = replies(simpleReply()), .status = std::nullopt, .replaced = {"simpleResponse"}, .silent = true},
        {.name = "confirm", .command = "confirm", .connection = fg, .place = 5, .body = simpleRequest(5, "time_bonus"),
         .send = [timeBonusClaim](auto cb) { return ConfirmHandler::send(timeBonusClaim, cb, nullptr); },
         .reply = replies(simpleReply()), .replaced = {"simpleResponse"},
         .cache = {[timeBonusClaim] { EXPECT_EQ(timeBonusClaim->sceneID, 5); }}, .second = GeneralDialog::RELOGIN},
        {.name = "mini/card", .command = "mini/card", .connection = fg, .place = 3, .body = simpleRequest(0, "", 4, 1),
         .send = [](auto cb) { return ScratchCardHandler::send(4, true, cb, nullptr); }, .reply = replies(scratchCard()),
         .replaced = {"scratchCardResponse"}, .cache = {holds(NetworkData::scratchCardResponse, scratchCard())},
         .second = GeneralDialog::RELOGIN},
        {.name = "mini/card (opening)", .command = "mini/card", .connection = fg, .place = 3, .body = simpleRequest(0),
         .send = [](auto cb) { return ScratchCardHandler::send(0, false, cb, nullptr); },
         .reply = replies(scratchCard()), .replaced = {"scratchCardResponse"}, .second = GeneralDialog::RELOGIN},
        {.name = "slot machine ask", .command = "/slots_machine_ask/1.0", .connection = fg, .place = 5,
         .body = simpleRequest(5), .send = [](auto cb) { return SlotsMachineAskHandler::send(cb, nullptr); },
         .reply = replies(slotMachines()), .data = dataIs(slotMachines()), .second = GeneralDialog::CLOSE},
        {.name = "slot machine play", .command = "/slots_machine_play/1.0", .connection = fg, .place = 5,
         .body = simpleRequest(5, "", 2), .send = [](auto cb) { return SlotsMachineHandler::send(2, cb, nullptr); },
         .reply = replies(bonus()), .replaced = {"bonusResponse"}, .cache = {holds(NetworkData::bonusResponse, bonus())},
         .second = GeneralDialog::CLOSE},

        // Lobby commands.
        {.name = "world/entry", .command = "world/entry", .connection = fg, .form = Form::headerOnly,
         .send = [](auto cb) { return EnterLumenvaleHandler::send(cb, nullptr); }, .reply = replies(world),
         .replaced = {"enterLumenvaleResponse"},
         .cache = {holds(NetworkData::enterLumenvaleResponse, world),
                   holds(NetworkData::refreshLumenvaleResponse, world.refresh)},
         .second = GeneralDialog::RELOGIN},
        {.name = "world/refresh", .command = "world/refresh", .connection = bg, .form = Form::empty,
         .send = [](auto cb) { return RefreshLumenvaleHandler::send(cb, nullptr); }, .reply = replies(pools(16)),
         .replaced = {"refreshLumenvaleResponse"}, .cache = {holds(NetworkData::refreshLumenvaleResponse, pools(16))},
         .silent = true},
        {.name = "world/bonus", .command = "world/bonus", .connection = fg, .form = Form::headerOnly,
         .send = [](auto cb) { return TimeBonusHandler::send(cb, nullptr); }, .reply = replies(timeBonus()),
         .replaced = {"timeBonusResponse"}, .cache = {holds(NetworkData::timeBonusResponse, timeBonus())},
         .second = GeneralDialog::CLOSE},
        {.name = "onlinebonus ask", .command = "onlinebonus", .connection = fg, .place = 5,
         .body = simpleRequest(0, "ask", 1), .send = [](auto cb) { return OnlineBonusHandler::sendAsk(true, cb, nullptr); },
         .reply = replies(onlineAsk()), .data = dataIs(onlineAsk()), .silent = true},
        {.name = "onlinebonus ask, no flag", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "ask", 0), .send = [](auto cb) { return OnlineBonusHandler::sendAsk(false, cb, nullptr); },
         .reply = replies(onlineAsk()), .data = dataIs(onlineAsk()), .silent = true},
        {.name = "onlinebonus take", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "get", 1, 1),
         .send = [](auto cb) { return OnlineBonusHandler::sendTake(true, cb, nullptr); }, .reply = replies(simpleReply()),
         .data = dataIs(simpleReply()), .second = GeneralDialog::CLOSE},
        {.name = "onlinebonus take, no flag", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "get", 0, 0),
         .send = [](auto cb) { return OnlineBonusHandler::sendTake(false, cb, nullptr); }, .reply = replies(simpleReply()),
         .data = dataIs(simpleReply()), .second = GeneralDialog::CLOSE},
        {.name = "onlinebonus video not watched", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "get", 1), .send = [](auto cb) { return OnlineBonusHandler::sendVideoNotWatch(cb, nullptr); },
         .reply = replies(simpleReply()), .status = std::nullopt, .silent = true},
        {.name = "onlinebonus ask video", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "ask", 1, 0, 1),
         .send = [](auto cb) { return OnlineBonusHandler::sendAskWatchVideo(cb, nullptr); }, .reply = replies(onlineAsk()),
         .data = dataIs(onlineAsk()), .second = GeneralDialog::CLOSE},
        {.name = "onlinebonus take video", .command = "onlinebonus", .connection = fg,
         .body = simpleRequest(0, "get", 1, 1, 1),
         .send = [](auto cb) { return OnlineBonusHandler::sendTakeWatchVideo(cb, nullptr); },
         .reply = replies(simpleReply()), .data = dataIs(simpleReply()), .second = GeneralDialog::CLOSE},
        {.name = "mission/change", .command = "mission/change", .connection = fg, .place = 5,
         .body = simpleRequest(0, "", 5), .send = [](auto cb) { return ChangeMissionHandler::send(5, cb, nullptr); },
         .reply = replies(simpleReply()), .replaced = {"simpleResponse"},
         .cache = {[] { EXPECT_EQ(NetworkData::missionInfo->currentNode, 4); }}, .second = GeneralDialog::CLOSE},
        {.name = "mission/take", .command = "mission/take", .connection = fg, .place = 5,
         .body = simpleRequest(5, "", 2), .send = [](auto cb) { return TakeMissionHandler::send(2, cb, nullptr); },
         .reply = replies(missionClaim()),
         .data = [](void* d) {
             // This callback gets a pointer to a 32-bit integer and not a record, so dataIs cannot
             // be used.
             ASSERT_NE(d, nullptr);
             // The value is the node the request asked for. The reply names node 1, so a handler
             // passing on the reply's node would fail here.
             EXPECT_EQ(*static_cast<const std::int32_t*>(d), 2);
         },
         .replaced = {"takeMissionResponse"}, .cache = {holds(NetworkData::takeMissionResponse, missionClaim())},
         .second = GeneralDialog::CLOSE},
        {.name = "mail/take", .command = "mail/take", .connection = fg, .place = 5, .body = simpleRequest(5, "", 11, 22),
         .send = [](auto cb) { return TakeMailRewardHandler::send(11, 22, cb, nullptr); },
         .reply = replies(simpleReply()), .data = dataIs(simpleReply()), .second = GeneralDialog::CLOSE},

        // Tournament commands.
        {.name = "champ/enter", .command = "champ/enter", .connection = fg, .place = 1000, .body = simpleRequest(1000),
         .send = [](auto cb) { return ChampEnterHandler::send(cb, nullptr); }, .reply = replies(champ),
         .data = dataIs(champ), .cache = {holds(NetworkData::enterGameResponse, champ.enterGameResponse)},
         .second = GeneralDialog::RELOGIN},
        {.name = "champ/info", .command = "champ/info", .connection = fg, .place = 1001, .body = simpleRequest(1001),
         .send = [](auto cb) { return ChampInfoHandler::send(cb, nullptr); }, .reply = replies(champInfo()),
         .data = dataIs(champInfo()), .second = GeneralDialog::RELOGIN},
        {.name = "champ/refresh", .command = "champ/refresh", .connection = bg, .place = 1000,
         .body = simpleRequest(1000, "", 42), .send = [](auto cb) { return ChampRefreshHandler::send(42, cb, nullptr); },
         .reply = replies(standings()), .status = 42, .data = dataIs(standings()), .silent = true},
        {.name = "champ/result", .command = "champ/result", .connection = fg, .place = 1000,
         .body = simpleRequest(1001, "", 9), .send = [](auto cb) { return ChampResultHandler::send(1001, 9, cb, nullptr); },
         .reply = replies(champResult()), .status = 9, .data = dataIs(champResult()), .second = GeneralDialog::RELOGIN},
        {.name = "champ/select", .command = "champ/select", .connection = fg, .form = Form::headerOnly,
         .send = [](auto cb) { return ChampSelectHandler::send(cb, nullptr); }, .reply = replies(champRooms()),
         .data = dataIs(champRooms()), .second = GeneralDialog::CLOSE},
        {.name = "champ/spin", .command = "champ/spin", .connection = fg, .place = 1001,
         .body = simpleRequest(1001, "", 2, 7, 500), .send = [](auto cb) { return ChampSpinHandler::send(7, cb, nullptr); },
         .reply = replies(champSpin()), .status = 7, .data = dataIs(champSpin()),
         .cache = {holds(NetworkData::spinResponse, champSpin().spinResponse)}, .second = GeneralDialog::RELOGIN},
        {.name = "champ/take", .command = "champ/take", .connection = fg, .body = simpleRequest(1000, "all", 5),
         .send = [](auto cb) { return ChampTakeHandler::send(1000, 5, cb, nullptr); }, .reply = replies(simpleReply()),
         .data = dataIs(simpleReply()), .second = GeneralDialog::RELOGIN},
        {.name = "champ/take all", .command = "champ/take", .connection = fg, .body = simpleRequest(1000, "all", 0),
         .send = [](auto cb) { return ChampTakeHandler::takeAll(1000, cb, nullptr); }, .reply = replies(simpleReply()),
         .data = dataIs(simpleReply()), .second = GeneralDialog::RELOGIN},
    };
}

// Runs every row through one shared path: send sets the place, makes the request, waits for its
// end and then has checkRequest compare what the server received. The three tests differ only in
// what the server is told to answer and in what must hold afterwards, so the request is checked in
// all of them, failures included.
class EveryCommandTest : public GameCommandsTest {
protected:
    void SetUp() override {
        // The base goes first, so that the values below are not overwritten by its own set-up.
        GameCommandsTest::SetUp();
        // Bet id 2 and bet 500 are what the spin rows expect in their bodies.
        UserData::betId = 2;
        UserData::bets = 500;
        // Three nodes with node 0 current: node 1 of the claim reply lies inside the list, and the
        // move to node 4 by mission/change is a visible change.
        cacheMission(3, 0);
    }

    // The request as the server's journal shows it.
    void checkRequest(const Row& row, const Request& request) {
        // The latest entry is taken because rows share commands, and the journal may still hold an
        // earlier row's request. After a failed first try it is the second try that is checked.
        auto entry = server.journal().last(row.command);
        ASSERT_TRUE(entry) << row.command;
        EXPECT_EQ(entry->method, "POST");
        // The two shapes without a header return at once, since there is nothing more to compare.
        // The other two break out and go on to the header checks below.
        switch (row.form) {
            case Form::empty: EXPECT_EQ(entry->body, ""); return;
            // Venue 5 as four bytes, lowest first. The value is fixed here, so a row of this form
            // has to be sent from place 5. The length is given because the string would otherwise
            // end at the first zero byte.
            case Form::sceneIdOnly: EXPECT_EQ(entry->body, std::string("\x05\x00\x00\x00", 4)); return;
            // Exactly 48 bytes means the header alone, with no record after it.
            case Form::headerOnly: EXPECT_EQ(entry->bodySize(), 48u); break;
            case Form::headerRecord: {
                dao::SimpleRequest record;
                ASSERT_TRUE(entry->decode(record));
                // Compared as text, so a mismatch prints the fields of both records.
                EXPECT_EQ(describe(record), describe(row.body));
                break;
            }
        }
        ASSERT_TRUE(entry->header);
        EXPECT_EQ(entry->header->uid, UserData::uid);
        EXPECT_EQ(entry->header->token, UserData::sessionToken);
        // Ties the journal entry to the request object the handler returned. In the failure test
        // the entry is the second try, so the repeated request must still carry the serial of that
        // object.
        EXPECT_EQ(entry->header->serial, request->serial);
        EXPECT_EQ(entry->header->appVersion, UserData::appVersion);
    }

    Outcome send(const Row& row, const DataCheck& onData) {
        // Set before the handler is called, because the place is read at the send.
        UserData::placeId = row.place;
        Request sent;
        Outcome outcome = run(
            [&](net::Protocol::Callback cb) {
                // Kept outside the lambda so that the serial can be compared once the request is
                // over.
                sent = row.send(cb);
                // Queued on the row's connection and no other.
                net::Connection* other =
                    row.connection == NetworkHelper::Impl.get() ? NetworkHelper::BgClient.get() : NetworkHelper::Impl.get();
                // Counted right after the handler returns and before control goes back to run,
                // while the request is still waiting or running. Later the count could already
                // have dropped to 0.
                EXPECT_EQ(row.connection->count_url(row.command), 1);
                EXPECT_EQ(other->count_url(row.command), 0);
                return sent;
            },
            onData);
        // Needed even after the callback, and above all for the rows that have none. The journal
        // must hold the request before it is checked, and the next row may use the same command,
        // which would be dropped while this one is pending.
        EXPECT_TRUE(settle(row.command));
        checkRequest(row, sent);
        return outcome;
    }
};

// No reply is scripted, so the server's default answer has to be enough for every command to
// finish without a dialog. The contents are not compared here, just whether the caller got data:
// rows with a data check expect a pointer and the others null.
TEST_F(EveryCommandTest, ServerAnswersTheRequestAndTheCallerHearsOfIt) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        bool gotData = false;
        Outcome outcome = send(row, [&gotData](void* d) { gotData = d != nullptr; });
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(gotData, static_cast<bool>(row.data));
        EXPECT_EQ(retryDialog(), nullptr);
    }
}

TEST_F(EveryCommandTest, ReplyGoesIntoItsSlotsAndToTheCallback) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Rows that share a command can expect different record types. The onlinebonus ask reply,
        // for instance, must not be left over to answer the take that follows.
        server.scenario().clear();
        row.reply(server.scenario(), row.command);
        // Taken anew for each row, as the slots keep whatever the rows before put there.
        const auto before = slotObjects();
        // The data check runs inside the callback, so it would pass unnoticed if the callback
        // never came. This flag catches that, and also a callback in a row that should have none.
        bool called = false;
        Outcome outcome = send(row, [&](void* d) {
            called = true;
            if (row.data) {
                row.data(d);
            } else {
                EXPECT_EQ(d, nullptr);
            }
        });
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(called, row.status.has_value());
        // Replaced means pointed at the new record; every other slot keeps its object (copied into).
        EXPECT_EQ(replacedSince(before), row.replaced);
        for (const Check& check : row.cache) check();
        // The request succeeds at the first try, and the spinner belongs to the second.
        EXPECT_EQ(outcome.sawSpinner, false);
    }
}

// The server fails every attempt with HTTP status 500. Each command is tried twice and then ends
// without a callback and with the cache as it was. Whether the player sees a dialog, and which
// second button it has, comes from the row.
TEST_F(EveryCommandTest, FailureEndsInTheRowsRetryDialogOrQuietly) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Rows that fail quietly expect no dialog, so the previous row's must be gone by now.
        GeneralDialogManager::updateDialog();
        server.scenario().clear();
        // The count below is per command text, and neighbouring rows share theirs. Without
        // clearing, the second bonus/click row would already find 4 requests instead of 2.
        server.journal().clear();
        server.scenario().failAlways(row.command, Fault::httpStatus(500));
        const auto before = slotObjects();
        Outcome outcome = send(row, nullptr);
        EXPECT_FALSE(outcome.status.has_value());
        // An error status is worth another attempt, unlike a reply that arrives but cannot be
        // read, which is sent once only.
        EXPECT_EQ(server.journal().count(row.command), 2u);  // the one second try
        EXPECT_EQ(secondButton(), row.second);
        // The spinner runs during the second try of a non-silent foreground request only.
        EXPECT_EQ(outcome.sawSpinner, !row.silent && row.connection == NetworkHelper::Impl.get());
        // Neither attempt may point a slot at a new record, so what the player had before the
        // failure stays in place.
        EXPECT_TRUE(replacedSince(before).empty());
    }
}

}  // namespace
}  // namespace gamecmd
