/*
 * Strings the inherited steps into this presentation's order: each known case passes the states
 * that may follow, and the step stores one of them and arranges what comes next. A plain spin runs
 * down the table to kSettle, after which kLine and kLineGap alternate until the show is stopped.
 * When free spins are left, the run leaves the table at kNextFreeSpin or kAllLinesFreeSpin and a
 * new spin starts instead.
 */
#include "machine/show/ChampionShowImpl.h"

#include "core/log/logx.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

ChampionShowImpl* ChampionShowImpl::create(GameBaseControl* control) {
    return engine::made(new ChampionShowImpl(), [control](ChampionShowImpl* show) { return show->initWithControl(control); });
}

void ChampionShowImpl::onShowFinished() {
    // The controller hears first. stepSettle has written the balances before this call, so
    // listeners to the event find the settled figures.
    GeneralShowImpl::onShowFinished();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
}

void ChampionShowImpl::dispatchCenter() {
    if (!dispatchable(kIllegalDispatch)) return;
    switch (state) {
        case kStart: stepStart(kBonus); break;
        case kBonus: stepBonus(true, kBonusGame, kCelebration); break;
        case kBonusGame: stepBonusGame(true, kCelebration); break;
        case kCelebration:
            // A jackpot flag means nothing here; only a bonus game leaves the celebrations out.
            stepCelebration(CelebrationRule{.jackpotSuppresses = false, .bonusSuppresses = true, .fruitSpecial = false},
                            kLevelUp);
            break;
        case kLevelUp:
            // The result is shown before any level-up dialog opens. Without a level gained the run
            // goes straight to kFreeSpins and passes over kLevelUpEnd.
            view->showResult();
            stepLevelUp(false, kLevelUpEnd, kFreeSpins);
            break;
        case kLevelUpEnd: stepMission(false, kFreeSpins); break;
        case kFreeSpins: stepFreeSpins(kFreeSpinDialog, kFreeSpinBox); break;
        case kFreeSpinDialog: stepFreeSpinDialog(kFreeSpinBox); break;
        case kFreeSpinBox: stepFreeSpinBox(false, kNextFreeSpin, kSettle); break;
        case kNextFreeSpin: stepNextFreeSpin(true, kAllLinesFreeSpin); break;
        case kAllLinesFreeSpin: stepAllLinesFreeSpin(true); break;
        case kSettle: stepSettle(kLine); break;
        case kLine: stepLine(kLineGap); break;
        case kLineGap: stepLineGap(kLine); break;
        default:
            logx::error("win presentation step %d unknown", state);
            break;
    }
}
