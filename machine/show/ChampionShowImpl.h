#pragma once

#include "machine/show/GeneralShowImpl.h"

// The win presentation of the tournament machines (venues 1000 and 1001). No jackpot step: a bonus
// game comes first, with every bonus cell lit wherever it stands, and leaves out the celebrations
// after it; no special win and no mission dialog. Every settled spin tells the tournament screen,
// after the controller, that its standings may have moved.
class ChampionShowImpl : public GeneralShowImpl {
public:
    enum State {
        kStart = 0,
        kBonus = 10,
        kBonusGame = 11,
        kCelebration = 20,
        kLevelUp = 30,
        kLevelUpEnd = 31,
        kFreeSpins = 40,
        kFreeSpinDialog = 41,
        kFreeSpinBox = 42,
        kNextFreeSpin = 43,
        kAllLinesFreeSpin = 44,
        kSettle = 50,
        kLine = 60,
        kLineGap = 61,
    };
    static constexpr const char* kRefreshEvent = "champGameRefresh";

    static ChampionShowImpl* create(GameBaseControl* control);

    void dispatchCenter() override;
    void onShowFinished() override;
};
