#include "machine/evaluator/EvaluatorImpl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/evaluator/LineWinEntry.h"
#include "net/NetworkData.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using Slot = std::vector<std::vector<std::int32_t>>;

EvaluatorImpl g_evaluator;

// The symbol of a reel's row, or -1 when the reply has no such cell (a reply the check has fitted
// always has it).
int cellAt(const Slot& slot, std::size_t reel, int row) {
    if (reel >= slot.size() || row < 0 || static_cast<std::size_t>(row) >= slot[reel].size()) return -1;
    return slot[reel][static_cast<std::size_t>(row)];
}

template <class Test>
bool anyCell(const Slot& slot, Test test) {
    return std::any_of(slot.begin(), slot.end(),
                       [&test](const auto& reel) { return std::any_of(reel.begin(), reel.end(), test); });
}

// The first reel after a pay line has shown two bonus symbols, counting every reel but the last.
int bonusCandidate(const Slot& slot, const SceneType& venue) {
    const auto& table = venue.slotType->lineTable;
    const std::size_t lines = std::min(static_cast<std::size_t>(std::max(venue.lines, 0)), table.size());
    int best = IEvaluator::kNoExcitedReel;
    for (std::size_t n = 0; n < lines; ++n) {
        int count = 0;
        for (int i = 0; i + 1 < venue.slotType->reelCount; ++i) {
            if (cellAt(slot, static_cast<std::size_t>(i), table[n][i]) != Constant::BONUS_ITEM) continue;
            if (++count == 2) {
                best = std::min(best, i + 1);
                break;
            }
        }
    }
    return best;
}

// The reel after the one on which the second scatter showed, counting every reel but the last.
int scatterCandidate(const Slot& slot) {
    int count = 0;
    for (std::size_t reel = 0; reel + 1 < slot.size(); ++reel) {
        for (const std::int32_t symbol : slot[reel]) {
            if (symbol == Constant::SCATTER_ITEM && ++count == 2) return static_cast<int>(reel) + 1;
        }
    }
    return IEvaluator::kNoExcitedReel;
}

}  // namespace

EvaluatorImpl* const EvaluatorImpl::Instance = &g_evaluator;

void EvaluatorImpl::anlyze() {
    init();
    const boost::shared_ptr<dao::SpinResponse> reply = NetworkData::spinResponse;
    if (!reply) {
        logx::error("no spin reply to classify");
        return;
    }
    const dao::SpinResponse& r = *reply;
    hasAnyWin = r.totalWin > 0 || r.freeSpinTimes > 0 || r.bonusTimes > 0;
    classifyWins(r.spinWin);
    hasBonusGame = r.bonusTimes > 0;
    hasNewFreeSpins = r.freeSpinTimes > 0;
    hasJackpot = r.jackpotWin > 0;
    hasLevelUp = r.levelUp > 0;
    isFreeSpinRound = r.isFreeSpin;
    hasFreeSpinsLeft = r.freeSpinLeft > 0;

    // The 3x3 machines have no anticipation and no five of a kind.
    const SceneType& venue = *SceneType::_currentPtr;
    if (venue.slotType == &SlotType::A3X3) return;

    firstExcitedReel = std::min(bonusCandidate(r.slot, venue), scatterCandidate(r.slot));
    isExcited = firstExcitedReel != kNoExcitedReel;
    isFiveOfAKind = std::any_of(r.lineWinInfo.begin(), r.lineWinInfo.end(),
                                [&venue](const auto& entry) { return LineWinEntry::isFiveOfAKind(entry, venue); });
}

void EvaluatorImpl::classifyWins(long long spinWin) {
    // The bet per line comes from the login reply's bet values; a total of 0 or less would make every
    // result, a loss included, at least 20 times the bet. Such a spin gets no win class at all.
    const long long bet = UserData::totalBet;
    if (bet <= 0) {
        if (!badBetLogged_ || loggedBadBet_ != UserData::totalBet) {
            logx::error("total bet %d is not above 0: spin win %lld gets no win class", UserData::totalBet, spinWin);
        }
        badBetLogged_ = true;
        loggedBadBet_ = UserData::totalBet;
        return;
    }
    badBetLogged_ = false;
    // In 64 bits: 20 times a large total bet does not fit 32.
    isMegaWin = spinWin >= 20 * bet;
    isBigWin = spinWin >= 10 * bet;
    isWin = spinWin >= bet;
}

bool EvaluatorImpl::isExpAdd() {
    const auto reply = NetworkData::spinResponse;
    return reply && anyCell(reply->slot, [](std::int32_t s) { return s == Constant::EXP_ADD_ITEM; });
}

bool EvaluatorImpl::isFruitSpecial() {
    const auto reply = NetworkData::spinResponse;
    if (!reply || SceneType::_currentPtr->slotType != &SlotType::A3X3) return false;
    return !anyCell(reply->slot, [](std::int32_t s) { return s > 9; });
}

bool EvaluatorImpl::isNinja(int* row, int* reel) {
    const auto reply = NetworkData::spinResponse;
    const auto chain = NetworkData::spinResponseList;
    if (!reply || !chain || SceneType::_currentPtr->id != SceneType::Ninja.id || chain->responseList.size() < 2) {
        return false;
    }
    const Slot& slot = reply->slot;
    std::size_t rows = 0;
    for (const auto& column : slot) rows = std::max(rows, column.size());
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < slot.size(); ++i) {
            if (r >= slot[i].size() || slot[i][r] != Constant::WILD_ITEM) continue;
            if (row != nullptr) *row = static_cast<int>(r);
            if (reel != nullptr) *reel = static_cast<int>(i);
            return true;
        }
    }
    return false;
}
