#include "machine/show/BigiconShowImpl.h"

#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/show/BigiconShowView.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"

BigiconShowImpl* BigiconShowImpl::create(GameBaseControl* control) {
    return engine::made(new BigiconShowImpl(), [control](BigiconShowImpl* show) { return show->initWithControl(control); });
}

bool BigiconShowImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init() || !owner) return false;
    GameBaseShow::initWithControl(owner);
    view = owner->view;
    spin = owner->spin;
    showView = BigiconShowView::create(owner, this);
    if (!showView) return false;
    showView->retain();
    fitWinLabel = true;
    return true;
}

void BigiconShowImpl::onEnter() {
    GameBaseShow::onEnter();
    // The bonus game's scene has been popped: the celebrations come next.
    if (running && state == kCelebration) nextFrame();
}

void BigiconShowImpl::dispatchCenter() {
    if (!dispatchable(kIllegalDispatch)) return;
    const auto& r = *NetworkData::spinResponse;
    const IEvaluator& e = *EvaluatorImpl::Instance;
    switch (state) {
        case kBonus: stepBonus(false, kBonusGame, kCelebration); break;
        case kBonusGame:
            // The machine's scene entering again resumes the presentation (onEnter).
            showView->stopBonuses();
            state = kCelebration;
            GameManager::gotoBonusGame(r.bonusSceneID);
            break;
        case kCelebration:
            stepCelebration(CelebrationRule{.jackpotSuppresses = true, .bonusSuppresses = false, .fruitSpecial = false}, kLevelUp);
            break;
        case kFreeSpinBox: stepFreeSpinBox(true, kNextFreeSpin, kSettle); break;
        case kSettle:
            settleGold();
            UserData::diamond = r.diamond + static_cast<double>(UserData::addtionGetDiamond);
            TopPanel::getInstance()->updateDiamond(1);
            state = kLine;
            // The controller hears first; a level-up then switches auto spin off through the
            // screen, which also cancels the spin the controller has just scheduled.
            onShowFinished();
            if (e.hasLevelUp) {
                UserData::level = r.level;
                if (view) view->stopAutoSpin();
            }
            balancePending = false;
            if (running && !r.lineWinInfo.empty()) nextFrame();
            break;
        default:
            // As in the standard presentation.
            GeneralShowImpl::dispatchCenter();
            break;
    }
}
