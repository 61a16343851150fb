#pragma once

// The card table's double-up, played press by press on "bonus/click" with an empty `msg`.

#include "testserver/Commands.h"
#include "testserver/GameState.h"

namespace testserver::commands {

// The round a card-table spin opens: the spin's win is the stake, five cards to guess.
void stakeCardRound(PendingBonus& round, double spinWin);
bool isCardTable(int sceneID);
// One press: `inum1` -2 (red) or 2 (black) turns the next card, 200 takes the win. The reply holds
// the card's face in `inum2`, the win after the press in `dnum1` (doubled, or 0) and the guesses left
// in `inum1`. A wrong guess, the fifth guess and a take end the round, and the gold then moves by the
// win less the spin's win (which the spin already paid). Without an open round: `succeed` false, 0.
Reply cardClick(Account& account, const dao::SimpleRequest& press);

}  // namespace testserver::commands
