// Tournament commands of the two tournament venues.

#include <algorithm>
#include <limits>
#include <vector>

#include "testserver/CommandHandlers.h"
#include "testserver/Records.h"

namespace testserver::commands {
namespace {

// Guards each handler here that takes a sceneID. champSpin dereferences findVenue's result without
// a null check, so an id added here must be a venue findVenue knows.
bool isRoom(int id) { return id == 1000 || id == 1001; }

// The account's entry in the room's running tournament, made when it first plays there.
ChampEntry& entryOf(GameState& state, Account& a, int room) { return a.champ[room][state.champSerial(room)]; }

// Pays one finished round's prize; 0 when there is none to pay.
std::int64_t payRound(GameState& state, Account& a, int room, int serial) {
    // The running round is not payable. With serial 7 running, a request for 7 gives 0, while 6
    // goes on to the checks below. Those use find rather than indexing, so asking about a round
    // the account never played creates no entry for it.
    if (serial == state.champSerial(room)) return 0;
    auto r = a.champ.find(room);
    if (r == a.champ.end()) return 0;
    auto e = r->second.find(serial);
    if (e == r->second.end() || e->second.prizeTaken) return 0;
    const std::int64_t prize = records::champRecord(state, a, room, serial).prize;
    if (prize < 1) return 0;
    // Set together with the payment, so a second take of the same round stops at the prizeTaken
    // check above. A round without a prize returns earlier and stays unmarked.
    e->second.prizeTaken = true;
    a.gold += static_cast<double>(prize);
    return prize;
}

// A scenario may spoil the room a reply describes.
void damageRoom(const Request& request, dao::ChampRoomProperty& room) {
    // Without a rule this is an empty optional, which equals no Damage value, so the room passes
    // through unchanged.
    const auto damage = request.rule ? request.rule->damage : std::nullopt;
    if (damage == Damage::NoAwardRank) room.awardRank.clear();
    if (damage == Damage::ZeroMinutes) room.durationMinutes = 0;
}

}  // namespace

Reply champEnter(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    Account& a = *request.account;
    // Called for its side effect: indexing the map creates the entry, so the account is in the
    // running round before the reply's records are built.
    entryOf(state, a, in.sceneID);
    dao::EnterChampResponse r;
    r.champInfo = records::champInfo(state, a, in.sceneID);
    damageRoom(request, r.champInfo.property);
    r.enterGameResponse = records::gameEntry(state, a, in.sceneID);
    return encoded(r);
}

// Describes the room with the same scenario damage as champEnter, but does not call entryOf to put
// the account into the round.
Reply champInfo(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    dao::InfoChampResponse r = records::champInfo(state, *request.account, in.sceneID);
    damageRoom(request, r.property);
    return encoded(r);
}

Reply champRefresh(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    dao::RefreshChampResponse r = records::champStandings(state, *request.account, in.sceneID);
    // inum1 is the serial the client takes to be running. If it sends 6 while 7 runs, jumpChamp is
    // true. champSpin makes the same test on inum2, because its inum1 selects the bet.
    r.jumpChamp = in.inum1 != state.champSerial(in.sceneID);
    return encoded(r);
}

Reply champResult(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    dao::ResultChampResponse r;
    // Any serial but the running one counts as closed. The record below belongs to the serial
    // asked for, not to the running round.
    r.roomClosed = in.inum1 != state.champSerial(in.sceneID);
    r.serverTime = state.now();
    r.lastRecord = records::champRecord(state, *request.account, in.sceneID, in.inum1);
    return encoded(r);
}

Reply champSelect(GameState& state, Request& request) {
    dao::SelectChampResponse r;
    r.properties = {records::champRoom(state, 1000), records::champRoom(state, 1001)};
    const auto damage = request.rule ? request.rule->damage : std::nullopt;
    // Keeps room 1000, the first in the list, and brings its awardPercent to two entries.
    if (damage == Damage::OneRoom) {
        r.properties.resize(1);
        r.properties.front().awardPercent.resize(2);
    }
    if (damage == Damage::NoRooms) r.properties.clear();
    r.serverTime = state.now();
    return encoded(r);
}

Reply champSpin(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    Account& a = *request.account;
    const Venue& venue = *findVenue(in.sceneID);
    dao::SpinChampResponse r;
    r.spinResponse = firstSpin(state, a, venue, Economy::championBet(venue.id, in.inum1), request);
    // Scored before damageSpin, so whatever that changes in the reply does not reach the score,
    // and before champStandings, so the standings are built with this spin counted. The score
    // grows by the win; the bet is not subtracted.
    entryOf(state, a, venue.id).score += r.spinResponse.spinWin;
    damageSpin(state, venue, r.spinResponse, request);
    r.refresh = records::champStandings(state, a, venue.id);
    r.refresh.jumpChamp = in.inum2 != state.champSerial(venue.id);
    return encoded(r);
}

Reply champTake(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    Account& a = *request.account;
    // Prizes of finished rounds only, each paid once; serial 0 takes every unclaimed prize of the room.
    std::int64_t paid = 0;
    if (in.inum1 != 0) {
        paid = payRound(state, a, in.sceneID, in.inum1);
    } else if (auto r = a.champ.find(in.sceneID); r != a.champ.end()) {
        std::vector<int> serials;
        // The serials are copied first, so payRound, which is handed the whole account, does not
        // run during a walk over the map it searches. The running serial may be among them;
        // payRound returns 0 for it.
        for (const auto& [serial, entry] : r->second) serials.push_back(serial);
        for (int serial : serials) paid += payRound(state, a, in.sceneID, serial);
    }
    // Only the reported amount is capped. If 3,000,000,000 was paid, the reply says 2,147,483,647,
    // while a.gold has already grown by the full sum.
    const auto amount = static_cast<std::int32_t>(std::min<std::int64_t>(paid, std::numeric_limits<std::int32_t>::max()));
    return records::simple(paid > 0, amount, a.gold);
}

}  // namespace testserver::commands
