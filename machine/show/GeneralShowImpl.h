#pragma once

#include <string>

#include "machine/control/GameBaseShow.h"
#include "machine/show/MissionStep.h"

class DialogDelegate;
class GameBaseSpin;
class GameBaseView;
class GeneralShowView;

namespace com::brightharbor::lumenvale::dao::thrift {
class SpinResponse;
}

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
    bool resumeFromMission() override {
        if (!missionStep.release()) return false;
        dispatchCenter();
        return true;
    }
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
    // How a presentation's celebration step reads the result: which earlier step leaves the
    // celebrations out, whether the 3x3 fruit special counts, and the five-of-a-kind text.
    struct CelebrationRule {
        bool jackpotSuppresses = true;
        bool bonusSuppresses = true;
        bool fruitSpecial = true;
        const char* fiveOfAKind = "Five of a Kind: ";
    };

    // The running check every step begins with: the reply being presented, or null (logged with the
    // presentation's own text) when the presentation is stopped or its reply has gone.
    const com::brightharbor::lumenvale::dao::thrift::SpinResponse* dispatchable(const char* illegal);

    // The steps the presentations share. Each takes the states it may go on to, stores the next state
    // before it acts and arranges the next call, as every step of the table does.
    void stepStart(int next);
    void stepJackpot(int dialog, int next);
    void stepJackpotDialog(int next);
    void stepBonus(bool everyBonusCell, int game, int next);
    void stepBonusGame(bool everyBonusCell, int resume);
    void stepCelebration(const CelebrationRule& rule, int next);
    void stepLevelUp(bool withMission, int mission, int next);
    void stepMission(bool withMission, int next);
    void stepFreeSpins(int dialog, int box);
    void stepFreeSpinDialog(int box);
    // The free-spin box and the win label show the series; `seriesIsTotal` makes the series' total
    // the total win as well.
    void stepFreeSpinBox(bool seriesIsTotal, int nextFreeSpin, int next);
    void stepNextFreeSpin(bool payOut, int allLines);
    void stepAllLinesFreeSpin(bool payOut);
    void stepSettle(int line);
    void stepLine(int gap);
    void stepLineGap(int line);

    // The parts of beginShow a presentation of several results takes for each: the win sound, and the
    // mission badge moved on by the result.
    void playWinSound(const com::brightharbor::lumenvale::dao::thrift::SpinResponse& reply);
    void updateMission(com::brightharbor::lumenvale::dao::thrift::SpinResponse& reply);
    void showSeries(const com::brightharbor::lumenvale::dao::thrift::SpinResponse& reply);

    void nextFrame();
    void after(float seconds);
    // The celebration dialog opens; its close runs the next step.
    void showDialog(DialogDelegate* dialog);
    void setInfo(const std::string& text);
    // The win label's new text, kept within kWinLabelWidth when `fitWinLabel` is set.
    void showWin(long long win);
    // The gold part of the settlement, with the coins flying; and all of it.
    void settleGold();
    void settle();

    MissionStep missionStep;
    // The variants keep the win label within this width.
    static constexpr float kWinLabelWidth = 100;
    bool fitWinLabel = false;
};
