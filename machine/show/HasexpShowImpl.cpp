/*
 * Runs the win presentation as a state machine: each dispatchCenter call carries out one step, and
 * the end of that step's wait or the next frame brings the following call. Apart from the
 * experience pair, the steps are inherited and are handed the states that may follow them, so the
 * order of the presentation is decided here.
 */
#include "machine/show/HasexpShowImpl.h"

#include "core/data/Constant.h"
#include "core/log/logx.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/show/GeneralShowView.h"
#include "machine/view/GameBaseView.h"
#include "platform/base/Create.h"

HasexpShowImpl* HasexpShowImpl::create(GameBaseControl* control) {
    return engine::made(new HasexpShowImpl(), [control](HasexpShowImpl* show) { return show->initWithControl(control); });
}

bool HasexpShowImpl::initWithControl(GameBaseControl* owner) {
    // The base goes first and its failure ends the init, because showView is used right after it.
    if (!GeneralShowImpl::initWithControl(owner)) return false;
    showView->addItemXpNode(Constant::EXP_ADD_ITEM);
    fitWinLabel = true;
    return true;
}

void HasexpShowImpl::dispatchCenter() {
    if (!dispatchable(kIllegalDispatch)) return;
    switch (state) {
        case kStart: stepStart(kJackpot); break;
        case kJackpot: stepJackpot(kJackpotDialog, kBonus); break;
        case kJackpotDialog: stepJackpotDialog(kBonus); break;
        case kBonus: stepBonus(false, kBonusGame, kCelebration); break;
        case kBonusGame: stepBonusGame(false, kCelebration); break;
        case kCelebration:
            stepCelebration(CelebrationRule{.jackpotSuppresses = true, .bonusSuppresses = false, .fruitSpecial = false,
                                            .fiveOfAKind = kFiveOfAKind},
                            kExpAdd);
            break;
        case kExpAdd:
            view->showResult();
            if (EvaluatorImpl::isExpAdd()) {
                // The state moves on before the view starts, since the end of the highlight's wait
                // dispatches again and must find kExpAddEnd, which puts the symbols out. Without
                // experience the step goes from 40 straight to 50 on the next frame.
                state = kExpAddEnd;
                showView->showExpAdd();
            } else {
                state = kLevelUp;
                nextFrame();
            }
            break;
        case kExpAddEnd:
            showView->stopExpAdd();
            state = kLevelUp;
            nextFrame();
            break;
        case kLevelUp: stepLevelUp(true, kMission, kFreeSpins); break;
        case kMission: stepMission(true, kFreeSpins); break;
        case kFreeSpins: stepFreeSpins(kFreeSpinDialog, kFreeSpinBox); break;
        case kFreeSpinDialog: stepFreeSpinDialog(kFreeSpinBox); break;
        case kFreeSpinBox: stepFreeSpinBox(true, kNextFreeSpin, kSettle); break;
        case kNextFreeSpin: stepNextFreeSpin(true, kAllLinesFreeSpin); break;
        case kAllLinesFreeSpin: stepAllLinesFreeSpin(true); break;
        case kSettle: stepSettle(kLine); break;
        case kLine: stepLine(kLineGap); break;
        case kLineGap: stepLineGap(kLine); break;
        default:
            // An unknown state is only logged: no further step is scheduled from here.
            logx::error("win presentation step %d unknown", state);
            break;
    }
}
