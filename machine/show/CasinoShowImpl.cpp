/*
 * Runs a spin's presentation as a state machine: dispatchCenter performs the step named by state,
 * records the step to follow, and is called again by a delay, a dialog's close or the view's line
 * wait. beginShow enters it; celebration, level-up, mission and settlement follow, and then the
 * winning lines repeat until stopShow. balancePending marks the stretch in which the reply's
 * balances are not yet in UserData, and the destructor settles them if the show is destroyed
 * within it.
 */
#include "machine/show/CasinoShowImpl.h"

#include <cstddef>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/data/UserData.h"
#include "core/dialog/DialogDelegate.h"
#include "core/log/logx.h"
#include "core/mission/MissionSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/show/CasinoShowView.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"

CasinoShowImpl* CasinoShowImpl::create(GameBaseControl* control) {
    return engine::made(new CasinoShowImpl(), [control](CasinoShowImpl* show) { return show->initWithControl(control); });
}

CasinoShowImpl::~CasinoShowImpl() {
    // Writes the same gold and diamond sums as settle, but has the panel reset its figures instead
    // of animating them. Without a reply there is nothing to write; without a panel only the
    // stored balances change.
    if (balancePending) {
        if (const auto reply = NetworkData::spinResponse) {
            UserData::gold = static_cast<double>(UserData::bonusWin) + reply->gold + static_cast<double>(UserData::addtionGetGold);
            UserData::diamond = reply->diamond + static_cast<double>(UserData::addtionGetDiamond);
            if (TopPanel* panel = TopPanel::peekInstance()) panel->resetGoldAndDiamond();
        }
    }
    if (showView) showView->release();
}

void CasinoShowImpl::onEnter() { GameBaseShow::onEnter(); }

bool CasinoShowImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init() || !owner) return false;
    GameBaseShow::initWithControl(owner);
    view = owner->view;
    spin = owner->spin;
    showView = CasinoShowView::create(owner, this);
    if (!showView) return false;
    // create hands out an autoreleased view; this reference is the one the destructor releases.
    showView->retain();
    return true;
}

// Waiting a frame lets the current dispatchCenter return before the next step starts, so steps do
// not nest. The action runs on this node, which lets stopShow cancel it with stopAllActions.
void CasinoShowImpl::nextFrame() {
    runAction(DelayFrame::create(1, [this] { dispatchCenter(); }));
}

void CasinoShowImpl::after(float seconds) {
    runAction(DelayCallFunc::create(seconds, [this] { dispatchCenter(); }));
}

void CasinoShowImpl::showDialog(DialogDelegate* dialog) {
    if (!dialog) {
        // The caller has already moved state on, so the number logged is that of the step to come.
        logx::error("no dialog on the card table's screen for step %d", state);
        nextFrame();
        return;
    }
    dialog->show();
}

void CasinoShowImpl::setInfo(const std::string& text) {
    if (view && view->infoLabel) view->infoLabel->setString(text);
}

void CasinoShowImpl::onShowFinished() {
    if (control) control->onShowFinished();
}

void CasinoShowImpl::beginShow() {
    const auto reply = NetworkData::spinResponse;
    // Leaves running as it was, so a show that was not running still refuses dispatchCenter.
    if (!reply) {
        logx::error("no spin reply to present");
        return;
    }
    running = true;
    missionStep.reset();
    showView->onShowBegin();
    if (view && view->missionProgress && reply->level >= NetworkData::logonResponse->missionLockLevel) {
        if (view->missionButton && !view->missionButton->isVisible()) view->missionButton->setVisible(true);
        view->missionProgress->updateInfo(reply->nodeInfo, false, true);
    }
    // -1 stands for the round that shows all lines together; 0 and up index lineWinInfo.
    lineIndex = -1;
    state = kStart;
    // The first step runs at once, so balancePending is already set when beginShow returns.
    dispatchCenter();
}

// A second call does nothing. Cancelling the actions removes the steps still waiting on this node.
// balancePending is left alone, so after a stop ahead of kSettle the destructor still writes the
// balances.
void CasinoShowImpl::stopShow() {
    if (!running) return;
    running = false;
    stopAllActions();
    showView->onShowStoped();
}

void CasinoShowImpl::settle() {
    const auto& r = *NetworkData::spinResponse;
    UserData::totalWin += r.spinWin;
    // Assigned from the reply's balance, not added to the old one: a reply of 1000 with 50 gained
    // during the show and no bonus win gives 1050. Only totalWin accumulates, so settle must run
    // once per spin.
    UserData::gold = static_cast<double>(UserData::bonusWin) + r.gold + static_cast<double>(UserData::addtionGetGold);
    if (view && view->winLabel) {
        view->winLabel->setString(Utils::formatNumber(UserData::totalWin));
        Utils::CheckWordWidth(view->winLabel, kWinLabelWidth, 1);
    }
    TopPanel::getInstance()->updateGoldFlying(UserData::totalWin);
    UserData::diamond = r.diamond + static_cast<double>(UserData::addtionGetDiamond);
    TopPanel::getInstance()->updateDiamond(1);
    if (r.bonusTimes > 0 && view) view->showGuessButton();
    if (EvaluatorImpl::Instance->hasLevelUp) {
        UserData::level = r.level;
        if (view) view->stopAutoSpin();
    }
    // From here on the destructor leaves the balances alone.
    balancePending = false;
}

void CasinoShowImpl::dispatchCenter() {
    // A callback that arrives after stopShow ends here instead of moving the state on.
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
    // Refreshes the flags that the steps below read through e.
    EvaluatorImpl::Instance->anlyze();
    const IEvaluator& e = *EvaluatorImpl::Instance;
    switch (state) {
        case kStart:
            balancePending = true;
            // Counts only what is gained from this point on; settle and the destructor add it to
            // the reply's balances.
            UserData::addtionGetGold = 0;
            UserData::addtionGetDiamond = 0;
            state = kCelebration;
            nextFrame();
            break;
        case kCelebration:
            // Set before a dialog opens, because its close calls dispatchCenter and must find the
            // next step. The tests below are in order of rank and at most one celebration shows; a
            // jackpot skips them all.
            state = kLevelUp;
            if (e.hasJackpot) {
                nextFrame();
            } else if (e.isFiveOfAKind) {
                setInfo("Five in Row: ");
                showDialog(view->fiveOfAKindDialog);
            } else if (e.isMegaWin) {
                setInfo("Mega Win: " + Utils::formatNumber(r.spinWin));
                showDialog(view->megaWinDialog);
            } else if (e.isBigWin) {
                setInfo("Big Win: " + Utils::formatNumber(r.spinWin));
                showDialog(view->bigWinDialog);
            } else {
                nextFrame();
            }
            break;
        case kLevelUp:
            // With a level-up the mission waits for its own step, kMission, after the dialog.
            // Without one it is tried right here, and state stays at kLevelUp while it is open.
            if (e.hasLevelUp) {
                state = kMission;
                showDialog(view->levelUpDialog);
            } else if (!missionStep.open(*this, view)) {
                // A mission dialog's close comes back to this step, which then finds it done.
                state = kSettle;
                nextFrame();
            }
            break;
        case kMission:
            state = kSettle;
            if (!missionStep.open(*this, view)) nextFrame();
            break;
        case kSettle:
            settle();
            state = kLine;
            // The controller may stop this show from within the call, hence the test of running
            // before the line loop is started. A spin without winning lines rests here.
            onShowFinished();
            if (running && !r.lineWinInfo.empty()) nextFrame();
            break;
        // kLine and kLineGap alternate: the view's wait leads from showing to clearing, and the
        // pause after clearing leads back to showing.
        case kLine:
            state = kLineGap;
            showNormalLine();
            break;
        case kLineGap:
            state = kLine;
            showNormalLineFinished();
            break;
        default:
            break;
    }
}

void CasinoShowImpl::showNormalLine() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    if (lineIndex < 0) {
        setInfo("Total Win: " + Utils::formatNumber(NetworkData::spinResponse->spinWin));
        showView->showAllLines();
    } else if (static_cast<std::size_t>(lineIndex) < entries.size()) {
        const auto& entry = entries[static_cast<std::size_t>(lineIndex)];
        // An entry too short to hold the field reads as 0 instead of running past its end.
        const int line = entry.size() > LineWinEntry::kLine ? entry[LineWinEntry::kLine] : 0;
        const int win = entry.size() > LineWinEntry::kCardWin ? entry[LineWinEntry::kCardWin] : 0;
        setInfo("Line:  " + std::to_string(line) + ", Get: " + Utils::formatNumber(win));
        showView->showLineItems(lineIndex, win);
    }
}

// Clears the round just shown and picks the next. With two entries lineIndex goes -1, 0, 1 and
// back to -1, so all lines together come round again after the last single one.
void CasinoShowImpl::showNormalLineFinished() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    if (lineIndex < 0) {
        showView->stopAllLines();
        lineIndex = 0;
    } else {
        if (static_cast<std::size_t>(lineIndex) < entries.size()) {
            const auto& entry = entries[static_cast<std::size_t>(lineIndex)];
            const int line = entry.size() > LineWinEntry::kLine ? entry[LineWinEntry::kLine] : 0;
            const int win = entry.size() > LineWinEntry::kCardWin ? entry[LineWinEntry::kCardWin] : 0;
            showView->stopLineItems(line, win);
        }
        ++lineIndex;
        if (static_cast<std::size_t>(lineIndex) >= entries.size()) lineIndex = -1;
    }
    after(kLineGapTime);
}
