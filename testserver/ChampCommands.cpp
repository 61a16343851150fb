// Tournament commands of the two tournament venues.

#include "testserver/CommandHandlers.h"
#include "testserver/Records.h"

namespace testserver::commands {
namespace {

bool isRoom(int id) { return id == 1000 || id == 1001; }

// The account's entry in the room's running tournament (a new tournament starts a fresh entry).
ChampEntry& entryOf(GameState& state, Account& a, int room) {
    ChampEntry& e = a.champ[room];
    if (e.serial != state.champSerial(room)) e = ChampEntry{state.champSerial(room), 0, false};
    return e;
}

}  // namespace

Reply champEnter(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    Account& a = *request.account;
    entryOf(state, a, in.sceneID);
    dao::EnterChampResponse r;
    r.champInfo = records::champInfo(state, a, in.sceneID);
    r.enterGameResponse = records::gameEntry(state, a, in.sceneID);
    return encoded(r);
}

Reply champInfo(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    return encoded(records::champInfo(state, *request.account, in.sceneID));
}

Reply champRefresh(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    dao::RefreshChampResponse r = records::champStandings(state, *request.account, in.sceneID);
    r.jumpChamp = in.inum1 != state.champSerial(in.sceneID);
    return encoded(r);
}

Reply champResult(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in) || !isRoom(in.sceneID)) return badRequest();
    const Account& a = *request.account;
    dao::ResultChampResponse r;
    r.roomClosed = in.inum1 != state.champSerial(in.sceneID);
    r.serverTime = state.now();
    r.lastRecord.roomId = in.sceneID;
    r.lastRecord.serialId = in.inum1;
    auto e = a.champ.find(in.sceneID);
    if (e != a.champ.end() && e->second.serial == in.inum1) {
        r.lastRecord.score = e->second.score;
        r.lastRecord.hasGetPrize = e->second.prizeTaken;
    }
    r.lastRecord.rank = 6;
    r.lastRecord.closeTime = state.champStart(in.sceneID);
    return encoded(r);
}

Reply champSelect(GameState& state, Request&) {
    dao::SelectChampResponse r;
    r.properties = {records::champRoom(state, 1000), records::champRoom(state, 1001)};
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
    // Prizes of finished tournaments only; inum1 0 takes every prize of the room.
    auto e = a.champ.find(in.sceneID);
    const bool finished = e != a.champ.end() && e->second.serial != state.champSerial(in.sceneID);
    const bool matches = finished && (in.inum1 == 0 || in.inum1 == e->second.serial);
    if (!matches || e->second.prizeTaken) return records::simple(false, 0, a.gold);
    e->second.prizeTaken = true;
    const std::int32_t prize = 1000;
    a.gold += prize;
    return records::simple(true, prize, a.gold);
}

}  // namespace testserver::commands
