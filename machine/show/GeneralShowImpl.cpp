#include "machine/show/GeneralShowImpl.h"

#include <cmath>
#include <limits>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/dialog/DialogDelegate.h"
#include "core/log/logx.h"
#include "core/mission/MissionSprite.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/show/GeneralShowView.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"

namespace {

// The whole part of a reply's double, held to the range of T (a spoilt reply may carry anything).
template <class T>
T truncated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

constexpr int kVenueWithFruitDialog = 3;

}  // namespace

GeneralShowImpl* GeneralShowImpl::create(GameBaseControl* control) {
    return engine::made(new GeneralShowImpl(), [control](GeneralShowImpl* show) { return show->initWithControl(control); });
}

GeneralShowImpl::~GeneralShowImpl() {
    if (balancePending) {
        if (const auto reply = NetworkData::spinResponse) {
            UserData::gold = static_cast<double>(UserData::bonusWin) + reply->gold + static_cast<double>(UserData::addtionGetGold);
            UserData::diamond = reply->diamond + static_cast<double>(UserData::addtionGetDiamond);
            if (TopPanel* panel = TopPanel::peekInstance()) panel->resetGoldAndDiamond();
        }
    }
    if (showView) showView->release();
}

bool GeneralShowImpl::initWithControl(GameBaseControl* owner) {
    if (!Node::init() || !owner) return false;
    GameBaseShow::initWithControl(owner);
    view = owner->view;
    showView = GeneralShowView::create(owner, this);
    if (!showView) return false;
    showView->retain();
    spin = owner->spin;
    return true;
}

void GeneralShowImpl::nextFrame() {
    runAction(DelayFrame::create(1, [this] { dispatchCenter(); }));
}

void GeneralShowImpl::after(float seconds) {
    runAction(DelayCallFunc::create(seconds, [this] { dispatchCenter(); }));
}

void GeneralShowImpl::showDialog(DialogDelegate* dialog) {
    if (!dialog) {
        logx::error("no celebration dialog on the screen for step %d", state);
        nextFrame();
        return;
    }
    dialog->show();
}

void GeneralShowImpl::setInfo(const std::string& text) {
    if (view && view->infoLabel) view->infoLabel->setString(text);
}

void GeneralShowImpl::showWin(long long win) {
    if (view && view->winLabel) view->winLabel->setString(Utils::formatNumber(win));
}

void GeneralShowImpl::settleGold() {
    const auto& r = *NetworkData::spinResponse;
    UserData::gold = static_cast<double>(UserData::bonusWin) + r.gold + static_cast<double>(UserData::addtionGetGold);
    TopPanel::getInstance()->updateGoldFlying(UserData::totalWin);
}

void GeneralShowImpl::settle() {
    const auto& r = *NetworkData::spinResponse;
    settleGold();
    UserData::diamond = r.diamond + static_cast<double>(UserData::addtionGetDiamond);
    TopPanel::getInstance()->updateDiamond(1);
    if (EvaluatorImpl::Instance->hasLevelUp) {
        UserData::level = r.level;
        if (view) view->stopAutoSpin();
    }
    balancePending = false;
}

void GeneralShowImpl::beginShow() {
    const auto reply = NetworkData::spinResponse;
    if (!reply) {
        logx::error("no spin reply to present");
        return;
    }
    running = true;
    missionStep.reset();
    const IEvaluator& e = *EvaluatorImpl::Instance;
    if ((reply->spinWin > 0 || e.hasBonusGame) &&
        !(e.isFiveOfAKind || e.isBigWin || e.isMegaWin || e.hasJackpot || e.hasLevelUp)) {
        MusicPlayer::getInstance()->playEffect("all_wins", false, 1, 0, 1);
    }
    showView->onShowBegin();
    if (view && view->missionProgress && reply->level >= NetworkData::logonResponse->missionLockLevel) {
        if (view->missionButton && !view->missionButton->isVisible()) view->missionButton->setVisible(true);
        view->missionProgress->updateInfo(reply->nodeInfo, false, true);
    }
    lineIndex = -1;
    state = kStart;
    dispatchCenter();
}

void GeneralShowImpl::stopShow() {
    if (!running) return;
    running = false;
    stopAllActions();
    showView->onShowStoped();
}

void GeneralShowImpl::onShowFinished() {
    if (control) control->onShowFinished();
}

void GeneralShowImpl::onEnter() {
    GameBaseShow::onEnter();
    if (!resumeAfterBonus) return;
    resumeAfterBonus = false;
    runAction(DelayFrame::create(kBonusReturnFrames, [this] { dispatchCenter(); }));
}

void GeneralShowImpl::dispatchCenter() {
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
            balancePending = true;
            UserData::addtionGetGold = 0;
            UserData::addtionGetDiamond = 0;
            state = kJackpot;
            nextFrame();
            break;
        case kJackpot:
            if (e.hasJackpot) {
                setInfo("Jackpot: " + Utils::formatNumber(truncated<long long>(r.jackpotWin)));
                state = kJackpotDialog;
                showView->showJackpots();
            } else {
                state = kBonus;
                nextFrame();
            }
            break;
        case kJackpotDialog:
            showView->stopJackpots();
            state = kBonus;
            showDialog(view->jackpotDialog);
            break;
        case kBonus:
            if (e.hasBonusGame) {
                setInfo("Bonus Game Times: " + Utils::formatNumber(r.bonusTimes));
                state = kBonusGame;
                if (champBonusDisplay) {
                    showView->champShowBonuses();
                } else {
                    showView->showBonuses();
                }
            } else {
                state = kCelebration;
                nextFrame();
            }
            break;
        case kBonusGame:
            if (champBonusDisplay) {
                showView->champStopBonuses();
            } else {
                showView->stopBonuses();
            }
            resumeAfterBonus = true;
            state = kCelebration;
            GameManager::gotoBonusGame(r.bonusSceneID);
            break;
        case kCelebration:
            state = kLevelUp;
            if (e.hasJackpot || e.hasBonusGame) {
                nextFrame();
            } else if (EvaluatorImpl::isFruitSpecial()) {
                setInfo("Special Win: " + Utils::formatNumber(r.spinWin));
                showDialog(SceneType::getCurrentIndex() == kVenueWithFruitDialog ? view->fruitSpecialDialog
                                                                                 : view->specialWinDialog);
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
        case kLevelUp:
            view->showResult();
            if (e.hasLevelUp) {
                state = kMission;
                showDialog(view->levelUpDialog);
            } else if (!missionStep.open(*this, view)) {
                state = kFreeSpins;
                nextFrame();
            }
            break;
        case kMission:
            state = kFreeSpins;
            if (!missionStep.open(*this, view)) nextFrame();
            break;
        case kFreeSpins:
            UserData::totalWin += r.spinWin;
            showWin(UserData::totalWin);
            if (e.hasNewFreeSpins) {
                setInfo("Free Spin Times: " + std::to_string(r.freeSpinTimes));
                state = kFreeSpinDialog;
                showView->showScatters();
            } else {
                state = kFreeSpinBox;
                nextFrame();
            }
            break;
        case kFreeSpinDialog:
            showView->stopScatters();
            state = kFreeSpinBox;
            showDialog(view->freeSpinDialog);
            break;
        case kFreeSpinBox:
            if (e.hasFreeSpinsLeft || e.isFreeSpinRound) {
                const int seriesWin = truncated<int>(r.freeSpinTotalWin);
                if (view->freeSpinBox) view->freeSpinBox->setSpinLeft(r.freeSpinLeft, seriesWin);
                showWin(seriesWin);
                state = e.hasFreeSpinsLeft ? kNextFreeSpin : kSettle;
            } else {
                if (view->freeSpinBox) view->freeSpinBox->forceCloseBox();
                state = kSettle;
            }
            nextFrame();
            break;
        case kNextFreeSpin:
            if (r.lineWin < 0) {
                if (!e.isFreeSpinRound) settleGold();
                state = -1;
                runAction(DelayCallFunc::create(kFreeSpinGapTime, [this] {
                    if (control) control->onSpinStart(0, 0);
                }));
            } else {
                state = kAllLinesFreeSpin;
                showView->showAllLines();
            }
            break;
        case kAllLinesFreeSpin:
            showView->stopAllLines();
            if (!e.isFreeSpinRound) settleGold();
            state = -1;
            runAction(DelayFrame::create(1, [this] {
                if (control) control->onSpinStart(0, 0);
            }));
            break;
        case kSettle:
            settle();
            state = kLine;
            onShowFinished();
            if (running && !r.lineWinInfo.empty()) nextFrame();
            break;
        case kLine:
            state = kLineGap;
            showNormalLine();
            break;
        case kLineGap:
            state = kLine;
            showNormalLineFinished();
            break;
        default:
            logx::error("win presentation step %d unknown", state);
            break;
    }
}

void GeneralShowImpl::showNormalLine() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    if (lineIndex < 0) {
        setInfo("Total Win: " + Utils::formatNumber(NetworkData::spinResponse->spinWin));
        showView->showAllLines();
    } else if (static_cast<std::size_t>(lineIndex) < entries.size()) {
        const auto& entry = entries[static_cast<std::size_t>(lineIndex)];
        const long long line = entry.size() > LineWinEntry::kLine ? entry[LineWinEntry::kLine] : 0;
        const long long win = entry.size() > LineWinEntry::kWin ? entry[LineWinEntry::kWin] : 0;
        setInfo("Line:  " + std::to_string(line) + ", Get: " + Utils::formatNumber(win));
        showView->showLineItems(entry, true);
    }
}

void GeneralShowImpl::showNormalLineFinished() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    if (lineIndex < 0) {
        showView->stopAllLines();
        lineIndex = 0;
    } else {
        if (static_cast<std::size_t>(lineIndex) < entries.size()) {
            showView->stopLineItems(entries[static_cast<std::size_t>(lineIndex)]);
        }
        ++lineIndex;
        if (static_cast<std::size_t>(lineIndex) >= entries.size()) lineIndex = -1;
    }
    after(kLineGapTime);
}
