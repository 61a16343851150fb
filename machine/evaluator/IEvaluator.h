#pragma once

#include "platform/base/Ref.h"

// What kind of result the latest spin reply is: the flags the spin controllers read to choose the
// reels' stop schedule and the presentations read to choose their steps. Engine thread only.
class IEvaluator : public engine::Ref {
public:
    // Every flag false and no anticipation reel; true.
    virtual bool init();
    // Classifies the latest spin reply; the base knows no rules and leaves the flags as they are.
    virtual void anlyze();

    // No anticipation: the value `firstExcitedReel` holds when no reel spins on longer.
    static constexpr int kNoExcitedReel = 10;

    bool hasAnyWin = false;
    bool isExcited = false;
    int firstExcitedReel = kNoExcitedReel;
    bool isMegaWin = false;
    bool isBigWin = false;
    bool isWin = false;
    bool isFiveOfAKind = false;
    bool hasBonusGame = false;
    bool hasNewFreeSpins = false;
    bool hasJackpot = false;
    bool hasLevelUp = false;
    bool isFreeSpinRound = false;
    bool hasFreeSpinsLeft = false;
};
