#include "machine/show/BigiconShowImpl.h"

#include <cmath>
#include <limits>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/show/BigiconShowView.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"

namespace {

// The whole part of the series' total, held to an int (a spoilt reply may carry anything).
int seriesWinOf(double value) {
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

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
    return true;
}

void BigiconShowImpl::onEnter() {
    GameBaseShow::onEnter();
    // The bonus game's scene has been popped: the celebrations come next.
    if (running && state == kCelebration) nextFrame();
}

void BigiconShowImpl::showFittedWin(long long win) {
    showWin(win);
    if (view && view->winLabel) Utils::CheckWordWidth(view->winLabel, kWinLabelWidth, 1);
}

void BigiconShowImpl::dispatchCenter() {
    if (!running) {
        logx::error("%s", kIllegalDispatch);
        return;
    }
    const auto reply = NetworkData::spinResponse;
    if (!reply) {
        logx::error("the spin reply went away during its presentation");
        stopShow();
        return;
    }
    const auto& r = *reply;
    const IEvaluator& e = *EvaluatorImpl::Instance;
    switch (state) {
        case kStart:
        case kJackpot:
        case kJackpotDialog:
        case kLevelUp:
        case kMission:
        case kFreeSpinDialog:
        case kNextFreeSpin:
        case kAllLinesFreeSpin:
        case kLine:
        case kLineGap:
            // As in the standard presentation.
            GeneralShowImpl::dispatchCenter();
            break;
        case kBonus:
            if (e.hasBonusGame) {
                setInfo("Bonus Game Times: " + Utils::formatNumber(r.bonusTimes));
                state = kBonusGame;
                showView->showBonuses();
            } else {
                state = kCelebration;
                nextFrame();
            }
            break;
        case kBonusGame:
            showView->stopBonuses();
            state = kCelebration;
            GameManager::gotoBonusGame(r.bonusSceneID);
            break;
        case kCelebration:
            state = kLevelUp;
            if (e.hasJackpot) {
                nextFrame();
            } else if (e.isMegaWin) {
                setInfo("Mega Win: " + Utils::formatNumber(r.spinWin));
                showDialog(view->megaWinDialog);
            } else if (e.isBigWin) {
                setInfo("Big Win: " + Utils::formatNumber(r.spinWin));
                showDialog(view->bigWinDialog);
            } else if (e.isFiveOfAKind) {
                setInfo("Five of a Kind: ");
                showDialog(view->fiveOfAKindDialog);
            } else {
                nextFrame();
            }
            break;
        case kFreeSpins:
            UserData::totalWin += r.spinWin;
            showFittedWin(UserData::totalWin);
            if (e.hasNewFreeSpins) {
                setInfo("Free Spin Times: " + std::to_string(r.freeSpinTimes));
                state = kFreeSpinDialog;
                showView->showScatters();
            } else {
                state = kFreeSpinBox;
                nextFrame();
            }
            break;
        case kFreeSpinBox:
            if (e.hasFreeSpinsLeft || e.isFreeSpinRound) {
                const int seriesWin = seriesWinOf(r.freeSpinTotalWin);
                if (view->freeSpinBox) view->freeSpinBox->setSpinLeft(r.freeSpinLeft, seriesWin);
                UserData::totalWin = seriesWin;
                showFittedWin(seriesWin);
                state = e.hasFreeSpinsLeft ? kNextFreeSpin : kSettle;
            } else {
                if (view->freeSpinBox) view->freeSpinBox->forceCloseBox();
                state = kSettle;
            }
            nextFrame();
            break;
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
            logx::error("win presentation step %d unknown", state);
            break;
    }
}
