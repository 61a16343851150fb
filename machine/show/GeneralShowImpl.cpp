/*
 * Presents one spin reply as a chain of short steps. beginShow prepares the view and runs the
 * first step; from then on a step stores the following state and leaves the next dispatchCenter
 * call to a delayed action, a closing dialog or the return from the bonus scene. The reply stays
 * in NetworkData::spinResponse and the findings in EvaluatorImpl::Instance, where the steps read
 * them. The balances are written when the run reaches settle, or by the destructor if it ends
 * earlier, and balancePending tells which of the two is still due.
 */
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
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // The largest long long has no exact double and rounds up to 2^63, one past the range. The
    // test below therefore uses >=, so that 2^63 itself is held back and not cast.
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low) return std::numeric_limits<T>::min();
    if (value >= high) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

constexpr int kVenueWithFruitDialog = 3;

namespace dao = com::brightharbor::lumenvale::dao::thrift;

}  // namespace

GeneralShowImpl* GeneralShowImpl::create(GameBaseControl* control) {
    return engine::made(new GeneralShowImpl(), [control](GeneralShowImpl* show) { return show->initWithControl(control); });
}

GeneralShowImpl::~GeneralShowImpl() {
    // True from stepStart until settle. The same sums as in settle are written here, but straight
    // to the panel without the flying coins, and only if a panel exists.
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
    // The view's init fails when the controller has no screen, so a presentation that was created
    // has `view` set. The steps rely on this where they open dialogs.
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
    // The close of the dialog would have run the next step. With no dialog to close, the frame
    // call takes its place; otherwise the presentation would stay in this state.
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
    if (!view || !view->winLabel) return;
    view->winLabel->setString(Utils::formatNumber(win));
    if (fitWinLabel) Utils::CheckWordWidth(view->winLabel, kWinLabelWidth, 1);
}

void GeneralShowImpl::settleGold() {
    const auto& r = *NetworkData::spinResponse;
    // The balance is replaced, not added to, so settling twice gives the same sum: a bonus win of
    // 500, a reply's gold of 10000 and an extra of 200 make 10700 both times.
    UserData::gold = static_cast<double>(UserData::bonusWin) + r.gold + static_cast<double>(UserData::addtionGetGold);
    TopPanel::getInstance()->updateGoldFlying(UserData::totalWin);
}

void GeneralShowImpl::settle() {
    const auto& r = *NetworkData::spinResponse;
    settleGold();
    UserData::diamond = r.diamond + static_cast<double>(UserData::addtionGetDiamond);
    TopPanel::getInstance()->updateDiamond(1);
    // The level is copied only when one was gained, and auto spin stops with it.
    if (EvaluatorImpl::Instance->hasLevelUp) {
        UserData::level = r.level;
        if (view) view->stopAutoSpin();
    }
    // From here on the destructor leaves the balances alone.
    balancePending = false;
}

void GeneralShowImpl::playWinSound(const dao::SpinResponse& reply) {
    const IEvaluator& e = *EvaluatorImpl::Instance;
    // The common sound is for wins without a bigger outcome. A bonus game counts as a win even
    // when spinWin is 0.
    if ((reply.spinWin > 0 || e.hasBonusGame) &&
        !(e.isFiveOfAKind || e.isBigWin || e.isMegaWin || e.hasJackpot || e.hasLevelUp)) {
        MusicPlayer::getInstance()->playEffect("all_wins", false, 1, 0, 1);
    }
}

void GeneralShowImpl::updateMission(dao::SpinResponse& reply) {
    // The step left from the last result is reset before the level test, so it happens even if the
    // badge is not updated.
    missionStep.reset();
    if (view && view->missionProgress && reply.level >= NetworkData::logonResponse->missionLockLevel) {
        if (view->missionButton && !view->missionButton->isVisible()) view->missionButton->setVisible(true);
        view->missionProgress->updateInfo(reply.nodeInfo, false, true);
    }
}

void GeneralShowImpl::beginShow() {
    const auto reply = NetworkData::spinResponse;
    if (!reply) {
        logx::error("no spin reply to present");
        return;
    }
    running = true;
    playWinSound(*reply);
    showView->onShowBegin();
    updateMission(*reply);
    // -1 stands for all lines together; 0 and up index the reply's line entries.
    lineIndex = -1;
    state = kStart;
    // The first step runs inside this call, so the view, the mission badge and the state have to
    // be ready by now.
    dispatchCenter();
}

void GeneralShowImpl::stopShow() {
    if (!running) return;
    running = false;
    // The frame and time delays, and the view's highlight waits, run as actions on this node, so
    // this cancels them together. A dialog that closes later still calls in, and `running` turns
    // that call away.
    stopAllActions();
    showView->onShowStoped();
}

void GeneralShowImpl::onShowFinished() {
    if (control) control->onShowFinished();
}

void GeneralShowImpl::onEnter() {
    GameBaseShow::onEnter();
    // stepBonusGame leaves for another scene without arranging a next call; coming back on stage
    // supplies it. The flag is cleared first so that a later entry does not run a step a second
    // time.
    if (!resumeAfterBonus) return;
    resumeAfterBonus = false;
    runAction(DelayFrame::create(kBonusReturnFrames, [this] { dispatchCenter(); }));
}

const dao::SpinResponse* GeneralShowImpl::dispatchable(const char* illegal) {
    if (!running) {
        logx::error("%s", illegal);
        return nullptr;
    }
    if (!NetworkData::spinResponse) {
        logx::error("the spin reply went away during its presentation");
        stopShow();
        return nullptr;
    }
    // The pointer does not own the reply and is good only while NetworkData::spinResponse holds
    // it.
    return NetworkData::spinResponse.get();
}

void GeneralShowImpl::stepStart(int next) {
    // The extras start from zero for each reply; whatever they hold when the balances are settled
    // is added to the reply's figures.
    balancePending = true;
    UserData::addtionGetGold = 0;
    UserData::addtionGetDiamond = 0;
    state = next;
    nextFrame();
}

void GeneralShowImpl::stepJackpot(int dialog, int next) {
    if (EvaluatorImpl::Instance->hasJackpot) {
        setInfo("Jackpot: " + Utils::formatNumber(truncated<long long>(NetworkData::spinResponse->jackpotWin)));
        // No call is arranged here: showJackpots starts a wait that dispatches when the highlight
        // is over, and by then the state must name the dialog step.
        state = dialog;
        showView->showJackpots();
    } else {
        state = next;
        nextFrame();
    }
}

void GeneralShowImpl::stepJackpotDialog(int next) {
    showView->stopJackpots();
    state = next;
    showDialog(view->jackpotDialog);
}

void GeneralShowImpl::stepBonus(bool everyBonusCell, int game, int next) {
    if (EvaluatorImpl::Instance->hasBonusGame) {
        setInfo("Bonus Game Times: " + Utils::formatNumber(NetworkData::spinResponse->bonusTimes));
        state = game;
        // Either every bonus cell on the reels lights up, or only those on winning bonus lines.
        // stepBonusGame has to get the same flag, so that what was lit is put out again.
        if (everyBonusCell) {
            showView->champShowBonuses();
        } else {
            showView->showBonuses();
        }
    } else {
        state = next;
        nextFrame();
    }
}

void GeneralShowImpl::stepBonusGame(bool everyBonusCell, int resume) {
    if (everyBonusCell) {
        showView->champStopBonuses();
    } else {
        showView->stopBonuses();
    }
    // Flag and state are stored before the scene changes, because onEnter picks the run up from
    // them.
    resumeAfterBonus = true;
    state = resume;
    GameManager::gotoBonusGame(NetworkData::spinResponse->bonusSceneID);
}

void GeneralShowImpl::stepCelebration(const CelebrationRule& rule, int next) {
    const auto& r = *NetworkData::spinResponse;
    const IEvaluator& e = *EvaluatorImpl::Instance;
    // Stored before a dialog opens, since its close dispatches whatever state is set. The branches
    // below go by rank and one at most opens: a result flagged both mega and big shows the mega
    // win alone.
    state = next;
    if ((rule.jackpotSuppresses && e.hasJackpot) || (rule.bonusSuppresses && e.hasBonusGame)) {
        nextFrame();
    } else if (rule.fruitSpecial && EvaluatorImpl::isFruitSpecial()) {
        setInfo("Special Win: " + Utils::formatNumber(r.spinWin));
        showDialog(SceneType::getCurrentIndex() == kVenueWithFruitDialog ? view->fruitSpecialDialog : view->specialWinDialog);
    } else if (e.isMegaWin) {
        setInfo("Mega Win: " + Utils::formatNumber(r.spinWin));
        showDialog(view->megaWinDialog);
    } else if (e.isBigWin) {
        setInfo("Big Win: " + Utils::formatNumber(r.spinWin));
        showDialog(view->bigWinDialog);
    } else if (e.isFiveOfAKind) {
        setInfo(rule.fiveOfAKind);
        showDialog(view->fiveOfAKindDialog);
    } else {
        nextFrame();
    }
}

void GeneralShowImpl::stepLevelUp(bool withMission, int mission, int next) {
    // A level gained goes first and leaves the mission to its own step. Without one the mission is
    // tried at once, and the run moves on here only if none opens.
    if (EvaluatorImpl::Instance->hasLevelUp) {
        state = mission;
        showDialog(view->levelUpDialog);
    } else if (!withMission || !missionStep.open(*this, view)) {
        state = next;
        nextFrame();
    }
}

void GeneralShowImpl::stepMission(bool withMission, int next) {
    // Set before the mission opens, because resumeFromMission dispatches as soon as the mission
    // step is released.
    state = next;
    if (!withMission || !missionStep.open(*this, view)) nextFrame();
}

void GeneralShowImpl::stepFreeSpins(int dialog, int box) {
    const auto& r = *NetworkData::spinResponse;
    // The total grows over the spins: with 300 already won, a spin of 200 shows 500. In a
    // free-spin round the box step then replaces the label with the series' win.
    UserData::totalWin += r.spinWin;
    showWin(UserData::totalWin);
    if (EvaluatorImpl::Instance->hasNewFreeSpins) {
        setInfo("Free Spin Times: " + std::to_string(r.freeSpinTimes));
        state = dialog;
        showView->showScatters();
    } else {
        state = box;
        nextFrame();
    }
}

void GeneralShowImpl::stepFreeSpinDialog(int box) {
    showView->stopScatters();
    state = box;
    showDialog(view->freeSpinDialog);
}

void GeneralShowImpl::showSeries(const dao::SpinResponse& r) {
    // The reply carries the series win as a double; 1250.9 is shown as 1250.
    const int seriesWin = truncated<int>(r.freeSpinTotalWin);
    if (view->freeSpinBox) view->freeSpinBox->setSpinLeft(r.freeSpinLeft, seriesWin);
    showWin(seriesWin);
}

void GeneralShowImpl::stepFreeSpinBox(bool seriesIsTotal, int nextFreeSpin, int next) {
    const auto& r = *NetworkData::spinResponse;
    const IEvaluator& e = *EvaluatorImpl::Instance;
    // The spin that wins the series has spins left but is no round yet; the last round has none
    // left but still belongs to the series. Both show the series, and only spins left lead on to
    // another free spin. A spin outside a series closes the box.
    if (e.hasFreeSpinsLeft || e.isFreeSpinRound) {
        if (seriesIsTotal) UserData::totalWin = truncated<int>(r.freeSpinTotalWin);
        showSeries(r);
        state = e.hasFreeSpinsLeft ? nextFreeSpin : next;
    } else {
        if (view->freeSpinBox) view->freeSpinBox->forceCloseBox();
        state = next;
    }
    nextFrame();
}

void GeneralShowImpl::stepNextFreeSpin(bool payOut, int allLines) {
    // A negative lineWin skips the highlight of all lines, and the next spin starts after a short
    // gap.
    if (NetworkData::spinResponse->lineWin < 0) {
        // The spin that won the series is paid before the series goes on. In the rounds themselves
        // the gold waits for settle, after the last one.
        if (payOut && !EvaluatorImpl::Instance->isFreeSpinRound) settleGold();
        // No step has the number -1, so a stray dispatch before the new spin would only be logged.
        state = -1;
        runAction(DelayCallFunc::create(kFreeSpinGapTime, [this] {
            if (control) control->onSpinStart(0, 0);
        }));
    } else {
        state = allLines;
        showView->showAllLines();
    }
}

void GeneralShowImpl::stepAllLinesFreeSpin(bool payOut) {
    showView->stopAllLines();
    if (payOut && !EvaluatorImpl::Instance->isFreeSpinRound) settleGold();
    state = -1;
    // The highlight has already taken its time, so one frame is enough here in place of the
    // half-second gap.
    runAction(DelayFrame::create(1, [this] {
        if (control) control->onSpinStart(0, 0);
    }));
}

void GeneralShowImpl::stepSettle(int line) {
    settle();
    // Stored before the controller is told, as it may stop the show within that call. `running` is
    // therefore read again afterwards, and before the reply, which may be gone by then.
    state = line;
    onShowFinished();
    if (running && !NetworkData::spinResponse->lineWinInfo.empty()) nextFrame();
}

void GeneralShowImpl::stepLine(int gap) {
    // The highlight's own wait dispatches kLineGap, which puts the line out and comes back to
    // kLine after the gap.
    state = gap;
    showNormalLine();
}

void GeneralShowImpl::stepLineGap(int line) {
    state = line;
    showNormalLineFinished();
}

void GeneralShowImpl::dispatchCenter() {
    if (!dispatchable(kIllegalDispatch)) return;
    switch (state) {
        case kStart: stepStart(kJackpot); break;
        case kJackpot: stepJackpot(kJackpotDialog, kBonus); break;
        case kJackpotDialog: stepJackpotDialog(kBonus); break;
        case kBonus: stepBonus(champBonusDisplay, kBonusGame, kCelebration); break;
        case kBonusGame: stepBonusGame(champBonusDisplay, kCelebration); break;
        case kCelebration: stepCelebration(CelebrationRule{}, kLevelUp); break;
        case kLevelUp:
            // The result is shown before the level-up dialog or the mission covers the screen.
            view->showResult();
            stepLevelUp(true, kMission, kFreeSpins);
            break;
        case kMission: stepMission(true, kFreeSpins); break;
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

void GeneralShowImpl::showNormalLine() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    if (lineIndex < 0) {
        setInfo("Total Win: " + Utils::formatNumber(NetworkData::spinResponse->spinWin));
        showView->showAllLines();
    } else if (static_cast<std::size_t>(lineIndex) < entries.size()) {
        const auto& entry = entries[static_cast<std::size_t>(lineIndex)];
        // An entry too short to hold the field reads as 0 and does not run past its end.
        const long long line = entry.size() > LineWinEntry::kLine ? entry[LineWinEntry::kLine] : 0;
        const long long win = entry.size() > LineWinEntry::kWin ? entry[LineWinEntry::kWin] : 0;
        setInfo("Line:  " + std::to_string(line) + ", Get: " + Utils::formatNumber(win));
        showView->showLineItems(entry, true);
    }
}

void GeneralShowImpl::showNormalLineFinished() {
    const auto& entries = NetworkData::spinResponse->lineWinInfo;
    // With two entries lineIndex runs -1, 0, 1 and back to -1: all lines, first line, second line,
    // all lines again. It stays below the number of entries, so showNormalLine finds something to
    // show.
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
