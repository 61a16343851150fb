// Machine, bonus, confirmation, scratch-card and mini-machine commands.

#include <algorithm>
#include <limits>
#include <optional>

#include "testserver/CardDoubleUp.h"
#include "testserver/CommandHandlers.h"
#include "testserver/Records.h"

namespace testserver::commands {
namespace {

// Part of each charged bet that feeds the venue's jackpot. Free and chained spins charge nothing
// and add nothing.
constexpr double kPoolShare = 0.01;

// Casting a double outside the 32-bit range is undefined, so it is clamped first: 3000000000
// becomes 2147483647. Only the reply's figure is cut; the account's gold is a double and gets the
// full win.
std::int32_t toInt32(double value) {
    return static_cast<std::int32_t>(
        std::clamp<double>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Checks the shape only, reel by reel, since reels may differ in rows. The symbols themselves are
// not looked at.
bool fitsVenue(const Venue& venue, const Grid& grid) {
    if (static_cast<int>(grid.size()) != venue.layout->reelCount) return false;
    for (int reel = 0; reel < venue.layout->reelCount; ++reel) {
        if (static_cast<int>(grid[reel].size()) != venue.layout->rows[reel]) return false;
    }
    return true;
}

// The scenario's branch for this try, when it was asked for this venue.
std::optional<ForcedBranch> forcedFor(const Venue& venue, const Request& request) {
    if (request.rule && request.rule->forced && request.rule->forced->venue == venue.id) return request.rule->forced;
    return std::nullopt;
}

// The reels of a spin's first result: the scenario's grid or forced branch when it has one, else a
// fresh draw.
Grid firstGrid(Account& account, const Venue& venue, const Request& request) {
    // A grid of the wrong shape is passed over without an error, and so is a forced branch that
    // yields no grid. Both end at the random draw.
    if (request.rule && request.rule->grid && fitsVenue(venue, *request.rule->grid)) return *request.rule->grid;
    if (auto forced = forcedFor(venue, request)) {
        if (auto grid = forcedGrid(venue, forced->kind, forced->chainLength)) return *grid;
    }
    return account.rng.draw(venue);
}

// Read apart from the grid because this branch acts on the account's experience in spinOnce, not
// only on the reels.
bool levelUpForced(const Venue& venue, const Request& request) {
    auto forced = forcedFor(venue, request);
    return forced && forced->kind == Forced::LevelUp;
}

std::vector<std::int32_t> lineEntry(const Venue& venue, const LineWin& lw) {
    // The card table reads its own layout: line, symbol, win, then one flag per column in the win.
    if (venue.cardTable()) {
        std::vector<std::int32_t> e{lw.line, lw.symbol, toInt32(static_cast<double>(lw.win))};
        // Wins run from the first column: a count of 3 gives the flags 1, 1, 1, 0, 0.
        for (int c = 0; c < 5; ++c) e.push_back(c < lw.count ? 1 : 0);
        return e;
    }
    return {lw.line, lw.symbol, lw.count, toInt32(static_cast<double>(lw.win))};
}

// Progress of the current mission star by one spin in the venue; the node as it stands after.
// A cascade counts once: its later results carry the node as the first one left it.
dao::MissionNode missionProgress(Account& account, int venue, bool counts) {
    // Without nodes the clamp below would get an upper bound of -1, under its lower one, which is
    // undefined.
    if (account.nodes.empty()) return {};
    auto& node = account.nodes[static_cast<std::size_t>(
        std::clamp<int>(account.currentNode, 0, static_cast<int>(account.nodes.size()) - 1))];
    // Equals the star count when all stars are collected; such a node is returned without
    // progress.
    const int star = node.currentStar();
    if (counts && star < static_cast<int>(node.stars.size())) {
        for (auto& task : node.stars[static_cast<std::size_t>(star)].tasks) {
            // Counts stop at the total, so further spins before the star is collected do not
            // overshoot.
            if (task.sceneID < 0 || task.sceneID == venue) task.count = std::min(task.count + 1, task.total);
        }
    }
    return records::missionNode(node);
}

// What one call of addExperience gave, already paid to the account and kept for the reply. An
// unlocked of 0 means no venue opened.
struct LevelGain {
    int levels = 0;
    std::int32_t gold = 0;
    std::int32_t diamond = 0;
    int unlocked = 0;
};

// Raises the level while the total experience reaches the end of the current one, paying for each
// level passed. From level 1 with 6000 experience, 2000 and 5000 are passed and 10000 is not: the
// player ends at level 3 with 2000 + 3000 gold and 2 diamonds.
LevelGain addExperience(Account& account, double exp) {
    LevelGain gain;
    account.experience += exp;
    const int before = account.level;
    // The guard bounds one call to 1000 levels. Experience is a running total that is not spent on
    // levels, so what remains would be picked up by the next call.
    for (int guard = 0; guard < 1000 && account.experience >= Economy::nextLevelExperience(account.level); ++guard) {
        account.level += 1;
        gain.levels += 1;
        gain.gold += 1000 * account.level;
        gain.diamond += 1;
    }
    for (const auto& venue : allVenues()) {
        const int at = Economy::unlockLevel(venue.id);
        // Reports the first venue whose level lies above the old one and not above the new one,
        // even if several open. Venue 0 opens at level 1 and so cannot appear here, which leaves 0
        // free to mean none.
        if (!venue.tournament() && at > before && at <= account.level && gain.unlocked == 0) gain.unlocked = venue.id;
    }
    account.gold += gain.gold;
    account.diamond += gain.diamond;
    return gain;
}

// The script maker of each venue's bonus game; a venue whose game has none yet gets the pick lists.
using ScriptMaker = std::vector<std::vector<std::int32_t>> (SpinEngine::*)(std::int32_t);
// Returns a member pointer rather than a script, so that startBonus can run it on the account's
// own generator and the draws stay tied to that player.
ScriptMaker scriptMaker(int venue) {
    switch (venue) {
        case 0: return &SpinEngine::circusScript;
        case 1: return &SpinEngine::arcadeScript;
        case 2: return &SpinEngine::cinemaScript;
        case 3: return &SpinEngine::fruitScript;
        case 4: return &SpinEngine::nightclubScript;
        case 5: return &SpinEngine::gymnasiumScript;
        case 6: return &SpinEngine::cardScript;
        case 7: return &SpinEngine::wineBarScript;
        case 8: return &SpinEngine::egyptScript;
        case 9: return &SpinEngine::ninjaScript;
        case 10: return &SpinEngine::aquariumScript;
        case 11: return &SpinEngine::cruiseScript;
        case 12: return &SpinEngine::carnieScript;
        case 13: return &SpinEngine::supermarketScript;
        case 14: return &SpinEngine::gardenScript;
        case 15: return &SpinEngine::blackmarketScript;
        case 1000:
        case 1001: return &SpinEngine::championScript;
        default: return &SpinEngine::bonusScript;
    }
}

// Decides the whole round when it is won: the win is 5 to 20 times the total bet, and the script
// is then built to fit it. At 100 a line on 20 lines that is 10000 to 40000. A round still waiting
// in the account is replaced.
void startBonus(Account& account, const Venue& venue, std::int32_t betPerLine) {
    PendingBonus bonus;
    bonus.venue = venue.id;
    bonus.toWin = betPerLine * venue.lines * static_cast<std::int32_t>(5 + account.rng.next(16));
    bonus.script = (account.rng.*scriptMaker(venue.id))(bonus.toWin);
    account.bonus = bonus;
}

// A bet id above what the level allows is lowered, not refused: at level 6 the highest id is 2, so
// asking for 6 plays 500 a line. Tournament venues use their own table and ignore the level.
std::int32_t betPerLineOf(const Account& account, const Venue& venue, int betId) {
    if (venue.tournament()) return Economy::championBet(venue.id, betId);
    const auto& values = Economy::betValues();
    return values[static_cast<std::size_t>(std::clamp(betId, 0, Economy::maxBetId(account.level)))];
}

// Null both for an unknown id and for a tournament venue, so the ordinary spin commands refuse
// either with a bad request.
const Venue* ordinaryVenue(int id) {
    const Venue* venue = findVenue(id);
    return venue != nullptr && !venue->tournament() ? venue : nullptr;
}

struct SlotMachine {
    std::int16_t id;
    std::vector<std::int32_t> golds;
    std::int32_t diamondPrice;
    std::int32_t extraGold;
};

const std::vector<SlotMachine>& slotMachines() {
    static const std::vector<SlotMachine> machines{{1, {1000, 2000, 5000, 10000, 20000}, 5, 0},
                                                   {2, {10000, 20000, 50000, 100000, 200000}, 20, 1000}};
    return machines;
}

std::int32_t slotMachinePrice(const Account& account, const SlotMachine& m) {
    // The first machine's first play of the day is free.
    return m.id == 1 && !account.playedFirstSlotMachine ? 0 : m.diamondPrice;
}

}  // namespace

// Settles one result, from the charge to the filled reply. A chained result is a later step of a
// cascade: it costs nothing, uses up no free spin, earns no experience and does not count for
// missions, but its wins are paid. The balances go into the reply last, after wins and level
// rewards.
dao::SpinResponse spinOnce(GameState& state, Account& account, const Venue& venue, std::int32_t betPerLine,
                           Grid grid, bool chained, bool levelUp) {
    dao::SpinResponse r;
    // A double-up the player left unplayed is over: the spin's win stays paid.
    if (venue.cardTable() && account.bonus && account.bonus->venue == venue.id) account.bonus.reset();
    // Creates an empty record on the first play in the venue. As a reference it stays current
    // through all the steps below.
    FreeSpins& fs = account.freeSpins[venue.id];
    const bool freeSpin = !chained && fs.left > 0;
    const double totalBet = static_cast<double>(betPerLine) * venue.lines;
    double exp = 0;
    if (freeSpin) {
        // Free spins play at the bet that won them, whatever the request asked for. The total bet
        // above still uses the requested bet, but only a charged spin reads it.
        betPerLine = fs.betPerLine;
        fs.left -= 1;
    } else if (!chained) {
        if (account.gold < totalBet) {
            r.__set_code(1);  // not enough gold: nothing is charged or paid
            r.__set_gold(account.gold);
            // The refused spin still carries losing reels, or an empty grid if none can be made.
            // Returning here leaves experience and missions untouched.
            r.__set_slot(forcedGrid(venue, Forced::Lose).value_or(Grid{}));
            return r;
        }
        account.gold -= totalBet;
        exp = totalBet;
        // Added before the result is evaluated, so a jackpot on this very spin includes its own
        // share: a total bet of 2000 adds 20.
        state.addToPool(venue.id, totalBet * kPoolShare);
    }
    SpinOutcome outcome = SpinEngine::evaluate(venue, std::move(grid), betPerLine);
    double jackpotWin = 0;
    if (outcome.jackpot) {
        // The pool must be read before the reset, which would otherwise leave only its origin to
        // pay.
        jackpotWin = state.jackpotPool(venue.id);
        state.resetPool(venue.id);
    }
    const double spinWin = static_cast<double>(outcome.lineWin) + jackpotWin;
    account.gold += spinWin;
    // The last free spin has already brought the count to 0, so freeSpin is tested as well to keep
    // its win in the total.
    if (freeSpin || fs.left > 0) fs.totalWin += spinWin;
    if (outcome.freeSpinsWon > 0) {
        // A fresh set starts only when none is running and this is not a free spin. Ten more won
        // on the last of ten make left 10 and total 20, with the win so far kept.
        if (!freeSpin && fs.left == 0) fs = FreeSpins{0, 0, 0, betPerLine};
        fs.left += outcome.freeSpinsWon;
        fs.total += outcome.freeSpinsWon;
    }
    if (outcome.bonus) startBonus(account, venue, betPerLine);
    // The double-up stakes this spin's win, so it needs the bonus that startBonus has just stored.
    if (outcome.bonus && venue.cardTable()) stakeCardRound(*account.bonus, spinWin);
    // A forced level-up brings the player to the end of the level, so that this spin's experience
    // (none on a free spin) completes it.
    if (levelUp) account.experience = std::max(account.experience, Economy::nextLevelExperience(account.level));
    // Runs even when the spin earned nothing, so experience from a mission reward or a forced
    // level-up turns into levels here.
    const LevelGain gain = addExperience(account, exp);

    std::vector<std::vector<std::int32_t>> lines;
    for (const auto& lw : outcome.lines) lines.push_back(lineEntry(venue, lw));
    r.__set_code(0);
    r.__set_slot(outcome.grid);
    r.__set_lineWinInfo(lines);
    r.__set_isFreeSpin(freeSpin);
    r.__set_freeSpinTimes(outcome.freeSpinsWon);
    r.__set_freeSpinLeft(fs.left);
    r.__set_freeSpinTotalWin(fs.totalWin);
    r.__set_bonusTimes(outcome.bonus ? 1 : 0);
    r.__set_bonusSceneID(outcome.bonus ? venue.id : 0);
    r.__set_expValue(toInt32(exp));
    r.__set_expBuff(1);
    // With free spins left, a result without a line win says so with -1: the client then starts the
    // next free spin at once instead of drawing the (no) winning lines first.
    r.__set_lineWin(fs.left > 0 && outcome.lineWin == 0 ? -1 : toInt32(static_cast<double>(outcome.lineWin)));
    r.__set_jackpotWin(jackpotWin);
    r.__set_specialWin(0);
    r.__set_spinWin(toInt32(spinWin));
    r.__set_totalWin(toInt32(spinWin));
    // Tournament venues do not move missions forward, so their reply has no node.
    if (!venue.tournament()) r.__set_nodeInfo(missionProgress(account, venue.id, !chained));
    r.__set_levelUp(gain.levels);
    r.__set_levelUpGold(gain.gold);
    r.__set_levelUpDiamond(gain.diamond);
    r.__set_unlockedNewGame(gain.unlocked);
    r.__set_unlockMission(false);
    r.__set_controlInfo({});
    r.__set_level(account.level);
    r.__set_gold(account.gold);
    r.__set_diamond(account.diamond);
    r.__set_experience(account.experience);
    return r;
}

dao::SpinResponse firstSpin(GameState& state, Account& account, const Venue& venue, std::int32_t betPerLine,
                            const Request& request) {
    dao::SpinResponse r = spinOnce(state, account, venue, betPerLine, firstGrid(account, venue, request), false,
                                   levelUpForced(venue, request));
    // A scenario's fixed round replaces the one this spin started.
    if (r.bonusTimes > 0 && account.bonus && request.scenario) {
        // Asked for only when this spin started a bonus, so a spin without one does not take a
        // fixed round.
        if (auto fixed = request.scenario->takeNextBonus()) {
            // Only these four fields change. The venue and the card table's staked win stay as the
            // spin set them.
            account.bonus->toWin = fixed->toWin;
            account.bonus->times = fixed->times;
            account.bonus->script = std::move(fixed->script);
            account.bonus->unconfirmed = fixed->unconfirmed;
        }
    }
    return r;
}

// Changes the reply alone, after the spin is settled: the account keeps the true result, balance
// and bonus.
void damageSpin(const GameState& state, const Venue& venue, dao::SpinResponse& r, Damage kind) {
    switch (kind) {
        case Damage::MissingColumn:
            if (!r.slot.empty()) r.slot.pop_back();
            break;
        case Damage::ShortColumn:
            if (!r.slot.empty() && !r.slot.front().empty()) r.slot.front().pop_back();
            break;
        case Damage::ForeignSymbol:
            // What a mix-up of venues would show: a card id past the deck, the jackpot symbol in a
            // tournament venue, else the first special after the venue's own.
            if (!r.slot.empty() && !r.slot.front().empty()) {
                r.slot.front().front() = venue.cardTable() ? kCards : venue.tournament() ? JACKPOT : WILD + venue.specialSymbols;
            }
            break;
        case Damage::LineOutOfTable:
            // When nothing won, an entry is added so that there is one to spoil. The line comes
            // first in both layouts lineEntry makes, so the next statement fits either.
            if (r.lineWinInfo.empty()) r.lineWinInfo.push_back(lineEntry(venue, LineWin{venue.lines, 0, 3, 0}));
            r.lineWinInfo.front().front() = venue.lines;
            break;
        case Damage::JackpotWithoutLines:
            r.lineWinInfo.clear();
            // Without a real jackpot the pool's present amount is shown, but it is neither paid
            // nor reset.
            if (r.jackpotWin <= 0) r.__set_jackpotWin(state.jackpotPool(venue.id));
            r.__set_lineWin(0);
            r.__set_spinWin(toInt32(r.jackpotWin));
            r.__set_totalWin(r.spinWin);
            break;
        // These kinds leave a single spin's reply as it is; EmptyChain is applied in gameNinja,
        // which holds the whole chain.
        case Damage::EmptyChain:
        case Damage::ZeroBet:
        case Damage::NegativeBet:
        case Damage::OneRoom:
        case Damage::NoRooms:
        case Damage::NoAwardRank:
        case Damage::ZeroMinutes:
            break;
    }
}

void damageSpin(const GameState& state, const Venue& venue, dao::SpinResponse& r, const Request& request) {
    if (request.rule && request.rule->damage) damageSpin(state, venue, r, *request.rule->damage);
}

Reply gameEntry(GameState& state, Request& request) {
    dao::SimpleRequest in;
    // Tournament venues may be entered here as well, unlike in gameSpin and gameNinja.
    if (!request.record(in) || findVenue(in.sceneID) == nullptr) return badRequest();
    return encoded(records::gameEntry(state, *request.account, in.sceneID));
}

Reply gameSpin(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    const Venue* venue = ordinaryVenue(in.sceneID);
    if (venue == nullptr) return badRequest();
    Account& a = *request.account;
    dao::SpinResponse r = firstSpin(state, a, *venue, betPerLineOf(a, *venue, in.inum1), request);
    damageSpin(state, *venue, r, request);
    return encoded(r);
}

Reply gameNinja(GameState& state, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    const Venue* venue = ordinaryVenue(in.sceneID);
    if (venue == nullptr) return badRequest();
    Account& a = *request.account;
    const std::int32_t bet = betPerLineOf(a, *venue, in.inum1);
    // The chain goes on while its latest result shows a wild, at most kLongestChain results: each
    // later result is the latest grid with the row of its first wild cleared, and comes free. A
    // forced chain draws its new rows without wilds, so it ends at the length asked for.
    const auto forced = forcedFor(*venue, request);
    const bool fixedLength = forced && forced->kind == Forced::NinjaChain;
    // The scenario's grid or forced branch shapes only this first result, which is also the only
    // one charged.
    std::vector<dao::SpinResponse> chain{firstSpin(state, a, *venue, bet, request)};
    // A first result refused for lack of gold has code 1 and ends the chain at once. The first
    // result counts towards the limit.
    while (chain.front().code == 0 && static_cast<int>(chain.size()) < kLongestChain) {
        const auto wild = SpinEngine::firstWild(chain.back().slot);
        if (!wild) break;
        Grid next = SpinEngine::clearRow(chain.back().slot, wild->row, a.rng.drawRow(*venue, fixedLength));
        // Each later result is settled as it is made, so the balance in the last one includes the
        // whole chain.
        chain.push_back(spinOnce(state, a, *venue, bet, std::move(next), true, false));
    }
    if (request.rule && request.rule->damage) {
        // The chain was already paid; only the reply loses its results, and its code is then 0.
        if (*request.rule->damage == Damage::EmptyChain) chain.clear();
        else damageSpin(state, *venue, chain.front(), *request.rule->damage);
    }
    dao::SpinResponseList r;
    r.__set_code(chain.empty() ? 0 : chain.front().code);
    r.__set_responseList(chain);
    return encoded(r);
}

Reply gameRefresh(GameState& state, Request& request) {
    if (request.body.size() != 4) return badRequest();
    std::int32_t venue = 0;
    // The body is a little-endian integer, read from the highest byte down: E8 03 00 00 gives
    // 1000. The cast to unsigned char keeps bytes above 127 from spreading their sign over the
    // rest.
    for (int i = 3; i >= 0; --i)
        venue = (venue << 8) | static_cast<unsigned char>(request.body[static_cast<std::size_t>(i)]);
    if (findVenue(venue) == nullptr) return badRequest();
    dao::RefreshGameResponse r;
    r.jackpot = records::jackpot(state, venue);
    return encoded(r);
}

// The bonus game of a venue asks for the bonus won there: its scene id is the venue's.
bool bonusWonIn(const Account& a, int venue) { return a.bonus && a.bonus->venue == venue; }

// Only reads the round, so it can be entered again with the same script until the bonus is ended.
Reply bonusEnter(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    const Account& a = *request.account;
    dao::BonusResponse r;
    r.__set_succeed(bonusWonIn(a, in.sceneID));
    if (bonusWonIn(a, in.sceneID)) {
        r.__set_bonusSceneID(a.bonus->venue);
        r.__set_bonusTimes(a.bonus->times);
        r.__set_bonusToWin(a.bonus->toWin);
        r.__set_bonusInfo(a.bonus->script);
    }
    return encoded(r);
}

Reply bonusClick(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    // An empty message at the card table is a guess and goes to its own handler, before the check
    // that treats anything but "END" as a mere report.
    if (in.msg.empty() && isCardTable(in.sceneID)) return cardClick(a, in);
    if (in.msg != "END") return records::simple(true, 0, a.gold);  // a game's own report
    if (!bonusWonIn(a, in.sceneID)) return records::simple(false, 0, a.gold);
    // The server pays what it decided, whatever win the client reports.
    const PendingBonus bonus = *a.bonus;
    // Closed before anything is paid, so a repeated "END" finds no round and gets nothing. The
    // copy above is needed because this destroys the original.
    a.bonus.reset();
    if (bonus.unconfirmed) return records::simple(false, 0, a.gold);
    // This is the full pay; the round's times is only told to the client in bonusEnter and is not
    // multiplied in.
    std::int32_t paid = bonus.toWin;
    // The Egypt game names its own catch, capped at the win.
    if (bonus.venue == 8) {
        // The claim must be a whole number from 0 to the win: with a win of 10000, 12000 or 0.5 is
        // refused. The round is over by now, so a refused claim pays nothing and cannot be sent
        // again.
        const auto claim = SpinEngine::egyptPay(in.dnum1, bonus.toWin);
        if (!claim) return records::simple(false, 0, a.gold);
        paid = *claim;
    }
    a.gold += paid;
    FreeSpins& fs = a.freeSpins[bonus.venue];
    // A bonus won during free spins counts towards their total, which the reply carries while any
    // are left.
    if (fs.left > 0) fs.totalWin += paid;
    return records::simple(true, paid, a.gold, fs.left > 0 ? fs.totalWin : 0);
}

Reply confirm(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    auto it = a.pendingConfirm.find(in.msg);
    if (it == a.pendingConfirm.end()) return records::simple(false, 0, a.gold);
    const std::int32_t amount = it->second;
    // Removed before paying, so each award is paid once; a second confirm of the same name fails.
    a.pendingConfirm.erase(it);
    a.gold += amount;
    return records::simple(true, amount, a.gold);
}

Reply scratchCard(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    static const std::map<std::int32_t, std::int32_t> kPrices{{1, 2}, {4, 6}};
    static const std::vector<std::int32_t> kPays{100, 200, 500, 1000, 5000};
    dao::ScratchCardResponse r;
    r.__set_priceMap(kPrices);
    r.__set_payList(kPays);
    // Only the listed counts are sold: one card for 2 diamonds or four for 6. Another count, or
    // too few diamonds, gets a card count of 0 and costs nothing.
    auto price = kPrices.find(in.inum1);
    if (price == kPrices.end() || a.diamond < price->second) {
        r.__set_cardCount(0);
        return encoded(r);
    }
    a.diamond -= price->second;
    std::vector<std::vector<std::int32_t>> cards;
    std::int32_t winLines = 0;
    std::int32_t winItem = 0;
    // Summed over all the cards bought. At the end it is added to any win still unconfirmed, so
    // buying again does not lose an earlier one.
    std::int64_t gold = 0;
    for (int c = 0; c < in.inum1; ++c) {
        std::vector<std::int32_t> card;
        for (int i = 0; i < 9; ++i)
            card.push_back(static_cast<std::int32_t>(a.rng.next(static_cast<std::int64_t>(kPays.size()))));
        for (int row = 0; row < 3; ++row) {
            // Cells hold indexes into the pay list, and only full rows win: row 2 is cells 6, 7
            // and 8, and three 3s there pay 1000.
            const auto* cell = &card[static_cast<std::size_t>(row * 3)];
            if (cell[0] == cell[1] && cell[1] == cell[2]) {
                ++winLines;
                // Keeps the last winning row's item. It is 0 when nothing won too, so winLines has
                // to tell the two apart.
                winItem = cell[0];
                gold += kPays[static_cast<std::size_t>(cell[0])];
            }
        }
        cards.push_back(card);
    }
    r.__set_itemInfo(cards);
    r.__set_cardCount(in.inum1);
    r.__set_winLines(winLines);
    r.__set_winItem(winItem);
    // At most four cards of three rows at 5000 each, 60000, so the cast loses nothing.
    r.__set_goldToWin(static_cast<std::int32_t>(gold));
    r.__set_diamondToWin(0);
    // The win is paid when the card is cashed in with "confirm" "scratch_card".
    if (gold > 0) a.pendingConfirm["scratch_card"] += static_cast<std::int32_t>(gold);
    return encoded(r);
}

Reply slotMachineAsk(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    const Account& a = *request.account;
    std::map<std::int16_t, dao::SlotMachineInfo> infos;
    for (const auto& m : slotMachines()) {
        dao::SlotMachineInfo info;
        info.__set_machineId(m.id);
        auto played = a.slotMachinePlays.find(m.id);
        info.__set_playedCount(static_cast<std::int16_t>(played == a.slotMachinePlays.end() ? 0 : played->second));
        info.__set_golds(m.golds);
        // The price for this player now: machine 1 shows 0 until its first play and 5 after it.
        info.__set_diamondPrice(slotMachinePrice(a, m));
        info.__set_freeSplit(m.id == 1 ? 1 : 0);
        info.__set_extraGold(m.extraGold);
        infos[m.id] = info;
    }
    dao::SlotMachineAskResponse r;
    r.__set_machineInfos(infos);
    r.__set_todayHasPlayFirstSlotMachine(a.playedFirstSlotMachine);
    return encoded(r);
}

Reply slotMachinePlay(GameState&, Request& request) {
    dao::SimpleRequest in;
    if (!request.record(in)) return badRequest();
    Account& a = *request.account;
    const auto& machines = slotMachines();
    auto m = std::find_if(machines.begin(), machines.end(), [&](const SlotMachine& s) { return s.id == in.inum1; });
    dao::BonusResponse r;
    if (m == machines.end() || a.diamond < slotMachinePrice(a, *m)) {
        r.__set_succeed(false);
        return encoded(r);
    }
    // Charged before the flag below is set, because the price depends on it: the other way round,
    // the free play would cost 5 diamonds.
    a.diamond -= slotMachinePrice(a, *m);
    if (m->id == 1) a.playedFirstSlotMachine = true;
    a.slotMachinePlays[m->id] += 1;
    const auto index = static_cast<std::int32_t>(a.rng.next(static_cast<std::int64_t>(m->golds.size())));
    // The extra comes on top of the listed amount: on machine 2, index 1 pays 20000 + 1000 =
    // 21000.
    const std::int32_t win = m->golds[static_cast<std::size_t>(index)] + m->extraGold;
    a.gold += win;
    r.__set_succeed(true);
    r.__set_bonusSceneID(m->id);
    r.__set_bonusTimes(1);
    r.__set_bonusToWin(win);
    // List 0 holds the index drawn and list 1 the amounts it points into; the extra gold shows
    // only in the win.
    r.__set_bonusInfo({{index}, m->golds});
    return encoded(r);
}

}  // namespace testserver::commands
