#pragma once

// The command handlers, one function per command; the table in Commands.cpp maps texts to them.

#include "testserver/Commands.h"
#include "testserver/Venues.h"

namespace testserver::commands {

Reply version(GameState&, Request&);
Reply hello(GameState&, Request&);

Reply login(GameState&, Request&);
Reply registerAccount(GameState&, Request&);
Reply friends(GameState&, Request&);
Reply share(GameState&, Request&);
Reply codeGift(GameState&, Request&);
Reply iap(GameState&, Request&);
Reply feedback(GameState&, Request&);

Reply gameEntry(GameState&, Request&);
Reply gameSpin(GameState&, Request&);
Reply gameNinja(GameState&, Request&);
Reply gameRefresh(GameState&, Request&);
Reply bonusEnter(GameState&, Request&);
Reply bonusClick(GameState&, Request&);
Reply confirm(GameState&, Request&);
Reply scratchCard(GameState&, Request&);
Reply slotMachineAsk(GameState&, Request&);
Reply slotMachinePlay(GameState&, Request&);

Reply worldEntry(GameState&, Request&);
Reply worldRefresh(GameState&, Request&);
Reply worldBonus(GameState&, Request&);
Reply onlineBonus(GameState&, Request&);
Reply missionChange(GameState&, Request&);
Reply missionTake(GameState&, Request&);
Reply mailTake(GameState&, Request&);

Reply champEnter(GameState&, Request&);
Reply champInfo(GameState&, Request&);
Reply champRefresh(GameState&, Request&);
Reply champResult(GameState&, Request&);
Reply champSelect(GameState&, Request&);
Reply champSpin(GameState&, Request&);
Reply champTake(GameState&, Request&);

// One paid or free spin of an account in a venue on the given reels, paid into the account; shared
// by the ordinary, chained and tournament spins. A chained result is free and not a free spin.
dao::SpinResponse spinOnce(GameState& state, Account& account, const Venue& venue, std::int32_t betPerLine,
                           Grid grid, bool chained, bool levelUp);
// The first (or only) result of a spin request, on the reels its scenario rule asks for.
dao::SpinResponse firstSpin(GameState& state, Account& account, const Venue& venue, std::int32_t betPerLine,
                            const Request& request);
// Spoils a spin result as the request's scenario rule asks, if it does.
void damageSpin(const GameState& state, const Venue& venue, dao::SpinResponse& reply, const Request& request);

}  // namespace testserver::commands
