#pragma once

#include "machine/show/GeneralShowImpl.h"

// The win presentation of the experience venues (2 and 5): the standard steps with an experience
// step after the result, in which every experience symbol in view flies its reward to the top bar,
// before the level-up and mission dialogs. After a bonus game the celebrations still open (only a
// jackpot leaves them out); no special win; the win label keeps its width, and during free spins
// the total win is the series' total.
class HasexpShowImpl : public GeneralShowImpl {
public:
    enum State {
        kStart = 0,
        kJackpot = 10,
        kJackpotDialog = 11,
        kBonus = 20,
        kBonusGame = 21,
        kCelebration = 30,
        kExpAdd = 40,
        kExpAddEnd = 41,
        kLevelUp = 50,
        kMission = 51,
        kFreeSpins = 60,
        kFreeSpinDialog = 61,
        kFreeSpinBox = 62,
        kNextFreeSpin = 63,
        kAllLinesFreeSpin = 64,
        kSettle = 70,
        kLine = 80,
        kLineGap = 81,
    };
    static constexpr const char* kIllegalDispatch = "illegal dispatch request.";
    static constexpr const char* kFiveOfAKind = "Five in Row: ";

    static HasexpShowImpl* create(GameBaseControl* control);

    // The show cells also carry the experience words of the experience symbol.
    bool initWithControl(GameBaseControl* control) override;
    void dispatchCenter() override;
};
