#pragma once

#include <string>

#include "machine/control/GameBaseShow.h"
#include "machine/show/MissionStep.h"

class DialogDelegate;
class GameBaseSpin;
class GameBaseView;
class GeneralShowView;

// The win presentation of the ordinary reel venues, a numbered state machine: each step runs from
// dispatchCenter, sets the next state and arranges the next call, one frame later, after a highlight,
// or when a celebration dialog of the screen closes. It shows the jackpot, starts the bonus game,
// celebrates special, mega and big wins and five of a kind, shows the level-up and mission dialogs,
// handles free spins, settles the balances, tells the controller, and then shows the winning lines in
// turn until the next spin.
class GeneralShowImpl : public GameBaseShow {
public:
    // The steps.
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
        kSettle = 60,
        kLine = 70,
        kLineGap = 71,
    };
    static constexpr float kLineGapTime = 0.5f;
    static constexpr float kFreeSpinGapTime = 0.5f;
    // The machine's scene is back this many frames before the presentation goes on after a bonus.
    static constexpr int kBonusReturnFrames = 2;
    static constexpr const char* kIllegalDispatch = "illegal dispatch request.----------------------------------------";

    static GeneralShowImpl* create(GameBaseControl* control);
    // Leaving in the middle still settles the balances.
    ~GeneralShowImpl() override;

    bool initWithControl(GameBaseControl* control) override;
    void beginShow() override;
    void stopShow() override;
    void dispatchCenter() override;
    virtual void onShowFinished();
    void showNormalLine();
    void showNormalLineFinished();

    void onEnter() override;

    GameBaseSpin* spin = nullptr;
    GameBaseView* view = nullptr;
    bool balancePending = false;
    GeneralShowView* showView = nullptr;  // retained
    int state = -1;
    int lineIndex = 0;
    bool running = false;
    bool resumeAfterBonus = false;
    bool champBonusDisplay = false;

protected:
    void nextFrame();
    void after(float seconds);
    // The celebration dialog opens; its close runs the next step.
    void showDialog(DialogDelegate* dialog);
    void setInfo(const std::string& text);
    void showWin(long long win);
    // The gold part of the settlement, with the coins flying; and all of it.
    void settleGold();
    void settle();

    MissionStep missionStep;
};
