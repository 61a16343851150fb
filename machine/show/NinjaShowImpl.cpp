/*
 * Presents a chain of spin results one after another as a single win presentation. beginShow
 * resets the chain's totals, loopShow starts one result, dispatchCenter takes it through its
 * steps, and advanceChain puts the next result into NetworkData::spinResponse and loops again.
 * Bonus wins are added up along the way and played as one game at the last result, which also
 * leads to the next free spin or the settlement. balancePending marks a chain whose balances are
 * still open, so that the destructor can settle them.
 */
#include "machine/show/NinjaShowImpl.h"

#include <boost/make_shared.hpp>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/show/GeneralShowView.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// The chain's results, or null when the cache holds none.
const std::vector<dao::SpinResponse>* chainResults() {
    // The pointer reaches into the cached list without owning it, so callers fetch it anew for
    // each use and don't keep it.
    const auto list = NetworkData::spinResponseList;
    return list && !list->responseList.empty() ? &list->responseList : nullptr;
}

}  // namespace

NinjaShowImpl* NinjaShowImpl::create(GameBaseControl* control) {
    return engine::made(new NinjaShowImpl(), [control](NinjaShowImpl* show) { return show->initWithControl(control); });
}

NinjaShowImpl::NinjaShowImpl() { fitWinLabel = true; }

NinjaShowImpl::~NinjaShowImpl() {
    // Still set when the presentation goes away before its balances were settled. They are then
    // taken from the chain's last result, not the one on show. With a bonus win of 50, a reply
    // gold of 1000 and 20 added meanwhile, gold becomes 1070; diamonds have no bonus part.
    if (!balancePending) return;
    balancePending = false;
    if (const auto* results = chainResults()) NetworkData::spinResponse = boost::make_shared<dao::SpinResponse>(results->back());
    if (const auto reply = NetworkData::spinResponse) {
        UserData::gold = static_cast<double>(UserData::bonusWin) + reply->gold + static_cast<double>(UserData::addtionGetGold);
        UserData::diamond = reply->diamond + static_cast<double>(UserData::addtionGetDiamond);
        if (TopPanel* panel = TopPanel::peekInstance()) panel->resetGoldAndDiamond();
    }
}

void NinjaShowImpl::beginShow() {
    if (!NetworkData::spinResponse) {
        logx::error("no spin reply to present");
        return;
    }
    chainIndex = 0;
    running = true;
    bonusTotal = 0;
    balancePending = true;
    // These amounts are added to the reply's balances later, so leftovers of an earlier spin would
    // be counted again.
    UserData::addtionGetGold = 0;
    UserData::addtionGetDiamond = 0;
    UserData::bonusWin = 0;
    const auto* results = chainResults();
    if (!results) {
        // The reply's handler refuses an empty chain; should one get here all the same, the result the
        // reels stopped on is settled without being shown.
        logx::error("a cascade without results: the cached result is settled at once");
        // With chainIndex also 0, this makes the cached result count as the last one.
        chainLast = 0;
        state = kSettle;
        dispatchCenter();
        return;
    }
    // Index of the last result: three results give 2, and a spin without a cascade gives 0.
    chainLast = static_cast<int>(results->size()) - 1;
    loopShow();
}

void NinjaShowImpl::loopShow() {
    const auto reply = NetworkData::spinResponse;
    // A delayed call may arrive after the presentation ended; it then does nothing.
    if (!running || !reply) return;
    playWinSound(*reply);
    showView->onShowBegin();
    updateMission(*reply);
    lineIndex = -1;
    state = kStart;
    dispatchCenter();
}

void NinjaShowImpl::startBonusGame() {
    resumeAfterBonus = true;
    // Set before the scene changes, so that the next dispatch goes on with the celebrations and
    // does not open the game again.
    state = kCelebration;
    GameManager::gotoBonusGame(bonusScene);
    view->dismissBonusRate();
}

void NinjaShowImpl::advanceChain() {
    const auto* results = chainResults();
    int row = 0;
    int reel = 0;
    // The wild belongs to the result that is leaving, so its cell is read before the evaluator is
    // run on the next one.
    const bool wild = EvaluatorImpl::isNinja(&row, &reel);
    showView->onShowStoped();
    chainIndex += 1;
    if (!results || chainIndex >= static_cast<int>(results->size())) {
        logx::error("the cascade lost its result %d", chainIndex);
        state = kSettle;
        nextFrame();
        return;
    }
    // The reply gets its own copy of the result, and the evaluator must run again before any step
    // reads its flags.
    NetworkData::spinResponse = boost::make_shared<dao::SpinResponse>((*results)[static_cast<std::size_t>(chainIndex)]);
    EvaluatorImpl::Instance->anlyze();
    state = kStart;
    if (wild) {
        MusicPlayer::getInstance()->playEffect(kDartEffect, false, 1, 0, 1);
        showView->updateItem(row, reel);
        // The next result waits for the drop. A wild in row 0 waits kDropRows * kDropPerRow +
        // kDropBase, and each further row takes one kDropPerRow off.
        const float drop = static_cast<float>(kDropRows - row) * kDropPerRow + kDropBase;
        runAction(DelayCallFunc::create(drop, [this] { loopShow(); }));
    } else {
        runAction(DelayFrame::create(1, [this] { loopShow(); }));
    }
}

void NinjaShowImpl::dispatchCenter() {
    if (!dispatchable(kIllegalDispatch)) return;
    // This refers into the current reply, which advanceChain replaces, so nothing may read it
    // after that call.
    const auto& r = *NetworkData::spinResponse;
    const IEvaluator& e = *EvaluatorImpl::Instance;
    const bool lastResult = chainIndex >= chainLast;
    switch (state) {
        case kStart:
            // The chain's own reset was done by beginShow.
            state = kJackpot;
            nextFrame();
            break;
        case kJackpot: stepJackpot(kJackpotDialog, kBonus); break;
        case kJackpotDialog: stepJackpotDialog(kBonus); break;
        case kBonus:
            // Each result with a bonus adds its times and lights its symbols, but the game waits
            // for the last result. Times of 3, 0 and 2 show rates of 3 and then 5. If the last
            // result has no bonus itself, the branch below still opens the game for the sum.
            if (e.hasBonusGame) {
                setInfo("Bonus Game Times: " + Utils::formatNumber(r.bonusTimes));
                bonusTotal += r.bonusTimes;
                state = kBonusGame;
                showView->showBonuses();
                bonusScene = r.bonusSceneID;
                if (chainLast > 0) view->showBonusRate(bonusTotal);
            } else if (lastResult && bonusTotal > 0) {
                startBonusGame();
            } else {
                state = kCelebration;
                nextFrame();
            }
            break;
        case kBonusGame:
            showView->stopBonuses();
            if (lastResult) {
                startBonusGame();
            } else {
                state = kCelebration;
                nextFrame();
            }
            break;
        case kCelebration:
            stepCelebration(CelebrationRule{.jackpotSuppresses = true, .bonusSuppresses = false, .fruitSpecial = false,
                                            .fiveOfAKind = "Five in Row: "},
                            kLevelUp);
            break;
        case kLevelUp:
            view->showResult();
            stepLevelUp(true, kMission, kFreeSpins);
            break;
        case kMission: stepMission(true, kFreeSpins); break;
        case kFreeSpins: stepFreeSpins(kFreeSpinDialog, kFreeSpinBox); break;
        case kFreeSpinDialog: stepFreeSpinDialog(kFreeSpinBox); break;
        case kFreeSpinBox:
            if (e.hasFreeSpinsLeft) {
                showSeries(r);
                // The next free spin may start only after the whole chain, so earlier results go
                // on to their lines instead.
                state = lastResult ? kNextFreeSpin : kChainLines;
            } else if (const auto* results = chainResults(); results && results->front().isFreeSpin) {
                // The series' last spin: its first result was a free spin.
                if (lastResult) showSeries(r);
                state = kChainLines;
            } else {
                if (view->freeSpinBox) view->freeSpinBox->forceCloseBox();
                state = kChainLines;
            }
            nextFrame();
            break;
        // The balances move only with the chain's settlement (or on leaving).
        case kNextFreeSpin: stepNextFreeSpin(false, kAllLinesFreeSpin); break;
        case kAllLinesFreeSpin: stepAllLinesFreeSpin(false); break;
        case kChainLines:
            // The last result leaves its lines to the settlement's line steps. An earlier one
            // shows all its lines once, or moves on at the next frame when it has no line win.
            if (lastResult) {
                state = kSettle;
                nextFrame();
            } else if (r.lineWin > 0) {
                state = kChainLinesEnd;
                showView->showAllLines();
            } else {
                state = kChainNext;
                nextFrame();
            }
            break;
        case kChainLinesEnd:
            showView->stopAllLines();
            state = kChainNext;
            nextFrame();
            break;
        case kChainNext: advanceChain(); break;
        // After the settlement, kLine and kLineGap name each other as successor, so the line
        // display alternates between them.
        case kSettle: stepSettle(kLine); break;
        case kLine: stepLine(kLineGap); break;
        case kLineGap: stepLineGap(kLine); break;
        default:
            logx::error("win presentation step %d unknown", state);
            break;
    }
}
