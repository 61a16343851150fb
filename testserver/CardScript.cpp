// The card table's double-up: the five faces the cards show, and the presses that play them. A
// fixed round's list 0 gives the faces in order and its list 1, where it has a value, the win after
// that guess; the rest is drawn and doubled.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "testserver/CardDoubleUp.h"
#include "testserver/Records.h"
#include "testserver/SpinEngine.h"
#include "testserver/Venues.h"

namespace testserver {

std::vector<std::vector<std::int32_t>> SpinEngine::cardScript(std::int32_t) {
    std::vector<std::int32_t> faces;
    for (int k = 0; k < 5; ++k) faces.push_back(static_cast<std::int32_t>(next(4)));
    return {faces};
}

namespace commands {

namespace {

constexpr int kCards = 5;
constexpr std::int32_t kRed = -2, kBlack = 2, kTake = 200;

// The scenario's value for a guess, if its list has one.
const std::int32_t* fixedValue(const PendingBonus& round, std::size_t list, int guess) {
    if (list >= round.script.size() || guess < 0) return nullptr;
    const auto& values = round.script[list];
    return static_cast<std::size_t>(guess) < values.size() ? &values[static_cast<std::size_t>(guess)] : nullptr;
}

}  // namespace

void stakeCardRound(PendingBonus& round, double spinWin) {
    round.toWin = static_cast<std::int32_t>(std::clamp(spinWin, 0.0, 2147483647.0));
    round.times = kCards;
    round.spinWin = spinWin;
}

bool isCardTable(int sceneID) {
    const Venue* venue = findVenue(sceneID);
    return venue != nullptr && venue->cardTable();
}

Reply cardClick(Account& account, const dao::SimpleRequest& press) {
    if (!account.bonus || account.bonus->venue != press.sceneID) return records::simple(false, 0, 0);
    PendingBonus& round = *account.bonus;
    if (round.guesses == 0) round.cardWin = round.toWin;
    const auto left = [&round] { return static_cast<std::int32_t>(std::max(0, round.times - round.guesses)); };
    const auto settle = [&account, &round] {
        account.gold += round.cardWin - round.spinWin;
        account.bonus.reset();
    };
    if (press.inum1 == kTake) {
        const std::int32_t guessesLeft = left();
        const double win = round.cardWin;
        settle();
        return records::simple(true, guessesLeft, win);
    }
    if (press.inum1 != kRed && press.inum1 != kBlack) return records::simple(false, left(), round.cardWin);
    const std::int32_t* fixedFace = fixedValue(round, 0, round.guesses);
    const std::int32_t face = fixedFace ? *fixedFace : static_cast<std::int32_t>(account.rng.next(4));
    const bool red = face == 0 || face == 1;
    const bool right = red == (press.inum1 == kRed);
    if (const std::int32_t* fixedWin = fixedValue(round, 1, round.guesses)) {
        round.cardWin = right ? *fixedWin : 0;
    } else {
        round.cardWin = right ? 2 * round.cardWin : 0;
    }
    ++round.guesses;
    const std::int32_t guessesLeft = left();
    const double win = round.cardWin;
    if (win < 0.5 || round.guesses >= kCards) settle();
    return records::simple(true, guessesLeft, win, 0, face);
}

}  // namespace commands
}  // namespace testserver
