#pragma once

#include "machine/show/GeneralShowImpl.h"

// The win presentation of the cascading venue (9). One spin brings a chain of results; each is
// presented in turn with its own celebrations, dialogs and free-spin steps, and a wild in view
// throws darts that clear its row before the next result drops in. Bonus games wait for the last
// result, and the balances are settled once, with the last result, for the whole chain.
class NinjaShowImpl : public GeneralShowImpl {
public:
    enum State {
        kStart = 0,
        kJackpot = 10,
        kJackpotDialog = 11,
        kBonus = 20,
        kBonusGame = 21,
        kCelebration = 30,
        kLevelUp = 40,
        kMission = 41,
        kFreeSpins = 50,
        kFreeSpinDialog = 51,
        kFreeSpinBox = 52,
        kNextFreeSpin = 53,
        kAllLinesFreeSpin = 54,
        kChainLines = 60,
        kChainLinesEnd = 61,
        kChainNext = 62,
        kSettle = 70,
        kLine = 80,
        kLineGap = 81,
    };
    static constexpr const char* kIllegalDispatch = "illegal dispatch request.";
    static constexpr const char* kDartEffect = "dart";
    // The next result drops in (4 - row) x 0.5 + 0.7 s after the darts left a wild of that row.
    static constexpr float kDropPerRow = 0.5f;
    static constexpr float kDropBase = 0.7f;
    static constexpr int kDropRows = 4;
    // The bonus game the chain plays when no result has named one yet.
    static constexpr int kFirstBonusScene = 9;

    static NinjaShowImpl* create(GameBaseControl* control);
    NinjaShowImpl();
    // Leaving in the middle of a chain settles with its last result.
    ~NinjaShowImpl() override;

    void beginShow() override;
    void dispatchCenter() override;
    // Starts the presentation of the current result of the chain.
    void loopShow();

    int chainIndex = 0;
    int bonusTotal = 0;
    int chainLast = 0;
    int bonusScene = kFirstBonusScene;

private:
    // The chain moves on to its next result, after the darts of a wild in view.
    void advanceChain();
    void startBonusGame();
};
