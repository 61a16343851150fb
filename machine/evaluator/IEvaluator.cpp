/*
 * Holds the neutral state of the result flags: init puts each flag back to its no-result value, so
 * nothing of one spin's result lasts into the next.
 */
#include "machine/evaluator/IEvaluator.h"

bool IEvaluator::init() {
    hasAnyWin = false;
    isExcited = false;
    firstExcitedReel = kNoExcitedReel;
    isMegaWin = false;
    isBigWin = false;
    isWin = false;
    isFiveOfAKind = false;
    hasBonusGame = false;
    hasNewFreeSpins = false;
    hasJackpot = false;
    hasLevelUp = false;
    isFreeSpinRound = false;
    hasFreeSpinsLeft = false;
    return true;
}

void IEvaluator::anlyze() {}
