#pragma once

// The experience a spin of the current bet earns: the bet, times the double-experience buff while one
// of 2 or more runs, times the VIP level's extra.
double spinExperienceGain();

// Settles a change of the double-experience buff that a spin reply brings: the spin just charged
// earned at the old buff, so the difference is taken back, and the top bar hears of the new buff.
void applyExpBuffChange(int replyBuff);

// Takes the bet from the balance. A bet of 0 or less (bet values not yet known) would add gold: it is
// logged and nothing is charged.
void chargeBet();
