// The reply check and the evaluator on one spin reply of a five-reel, four-row venue with 20 winning
// lines, side by side with decoding the reply's bytes, which every spin pays anyway. Classifying a
// reply should cost no more than reading it: the target is a ratio of at most 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/data/UserData.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "net/MessageFactory.h"
#include "net/NetworkData.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

constexpr double kTargetRatio = 1.0;
// Venue 11: four rows on five reels and the most pay lines of that layout, so the bonus anticipation
// walks 40 lines.
constexpr int kVenue = 11;
constexpr int kLines = 20;

// A reply as the server sends one: every field set, a mission node, two scatters and two bonus
// symbols in view, and 20 winning lines.
dao::SpinResponse spinReply() {
    dao::SpinResponse r;
    r.__set_code(0);
    r.__set_level(17);
    r.__set_gold(1234567.0);
    r.__set_diamond(88);
    r.__set_experience(245000);
    r.__set_slot({{0, 12, 2, 3}, {4, 12, 6, 11}, {0, 1, 10, 3}, {11, 5, 6, 7}, {0, 1, 2, 3}});
    std::vector<std::vector<std::int32_t>> lines;
    for (int n = 0; n < kLines; ++n) lines.push_back({n, n % 8, 3 + n % 3, 100 * (n + 1)});
    r.__set_lineWinInfo(lines);
    r.__set_isFreeSpin(false);
    r.__set_freeSpinTimes(0);
    r.__set_freeSpinLeft(0);
    r.__set_freeSpinTotalWin(0);
    r.__set_bonusTimes(0);
    r.__set_bonusSceneID(0);
    r.__set_expValue(4000);
    r.__set_expBuff(1);
    r.__set_lineWin(21000);
    r.__set_jackpotWin(0);
    r.__set_specialWin(0);
    r.__set_spinWin(21000);
    r.__set_totalWin(21000);
    dao::MissionNode node;
    node.__set_nodeID(2);
    node.__set_currentStar(1);
    dao::MissionStar star;
    star.__set_starID(1);
    dao::MissionTask task;
    task.__set_sceneID(kVenue);
    task.__set_total(50);
    task.__set_count(7);
    star.__set_taskList({task, task});
    node.__set_starList({star});
    r.__set_nodeInfo(node);
    r.__set_levelUp(0);
    r.__set_levelUpGold(0);
    r.__set_levelUpDiamond(0);
    r.__set_unlockedNewGame(0);
    r.__set_unlockMission(false);
    r.__set_controlInfo({});
    return r;
}

double g_evaluateSeconds = 0;
double g_decodeSeconds = 0;

template <class Step>
void measure(benchmark::State& state, Step step, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(state.iterations());
}

// A reply the server sent right leaves the check nothing to change, so the same decoded reply is
// checked and classified at every step.
void BM_CheckAndAnlyze(benchmark::State& state) {
    SceneType::setCurrentIndex(kVenue);
    UserData::totalBet = 100 * SceneType::_currentPtr->lines;
    auto reply = boost::make_shared<dao::SpinResponse>(spinReply());
    NetworkData::spinResponse = reply;
    if (!SpinReplyCheck::fit(*reply).empty()) state.SkipWithError("the reply does not fit its venue");
    measure(state, [&reply] {
        benchmark::DoNotOptimize(SpinReplyCheck::fit(*reply));
        EvaluatorImpl::Instance->anlyze();
        benchmark::DoNotOptimize(EvaluatorImpl::Instance->firstExcitedReel);
    }, g_evaluateSeconds);
}

void BM_DecodeReply(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    MessageFactory::encode(spinReply(), bytes, 0);
    measure(state, [&bytes, &state] {
        dao::SpinResponse r;
        if (MessageFactory::decode(r, bytes, 0) < 0) state.SkipWithError("the reply does not decode");
        benchmark::DoNotOptimize(r);
    }, g_decodeSeconds);
}

BENCHMARK(BM_CheckAndAnlyze)->MinTime(1.0);
BENCHMARK(BM_DecodeReply)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_evaluateSeconds > 0 && g_decodeSeconds > 0) {
        const double ratio = g_evaluateSeconds / g_decodeSeconds;
        std::printf("check + anlyze: %.0f ns  decode: %.0f ns  ratio: %.2f (target at most %.1f)\n",
                    g_evaluateSeconds * 1e9, g_decodeSeconds * 1e9, ratio, kTargetRatio);
    }
    return 0;
}
