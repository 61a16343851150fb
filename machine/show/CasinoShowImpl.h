#pragma once

#include <string>

#include "machine/control/GameBaseShow.h"
#include "machine/show/MissionStep.h"

class CasinoShowView;
class DialogDelegate;
class GameBaseSpin;
class GameBaseView;

// The card table's win presentation, a short numbered state machine run from dispatchCenter like the
// big-icon one: celebrations (five in a row first, no jackpot, bonus or free-spin steps), the level-up
// and mission dialogs, the settlement with the guess button when the spin grants the card game, and
// then the winning lines in turn until the next spin. The reply is classified again at every step.
class CasinoShowImpl : public GameBaseShow {
public:
    enum State {
        kStart = 0,
        kCelebration = 10,
        kLevelUp = 20,
        kMission = 21,
        kSettle = 30,
        kLine = 40,
        kLineGap = 41,
    };
    static constexpr float kLineGapTime = 0.5f;
    static constexpr float kWinLabelWidth = 100;
    static constexpr const char* kIllegalDispatch = "illegal dispatch request.";

    static CasinoShowImpl* create(GameBaseControl* control);
    // Leaving in the middle still settles the balances.
    ~CasinoShowImpl() override;

    void onEnter() override;
    bool initWithControl(GameBaseControl* control) override;
    void beginShow() override;
    void stopShow() override;
    void dispatchCenter() override;
    bool resumeFromMission() override {
        if (!missionStep.release()) return false;
        dispatchCenter();
        return true;
    }
    void onShowFinished();
    void showNormalLine();
    void showNormalLineFinished();

    GameBaseSpin* spin = nullptr;
    GameBaseView* view = nullptr;
    CasinoShowView* showView = nullptr;  // retained
    int state = -1;
    int lineIndex = -1;
    bool running = false;
    bool balancePending = false;

private:
    void nextFrame();
    void after(float seconds);
    // The dialog opens; its close runs the next step. A screen without it goes on next frame.
    void showDialog(DialogDelegate* dialog);
    void setInfo(const std::string& text);
    void settle();

    MissionStep missionStep;
};
