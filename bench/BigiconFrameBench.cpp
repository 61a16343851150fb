// One engine frame step of a spinning big-icon machine (venue 4: the block of three columns of nine
// cells between two standard reels, and its spin object) beside the same step of the spinning
// machine of five standard reels of four rows (venue 5).
// Target: the big-icon machine's step takes at most 1.2 times as long (best runs of five each).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/SpinningMachine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel1.h"
#include "machine/reel/Wheel2.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "platform/director/Director.h"

namespace {

constexpr double kTargetRatio = 1.2;
constexpr int kBigiconVenue = 4;
constexpr int kStandardVenue = 5;

double g_bigiconSeconds = 0;
double g_standardSeconds = 0;

// Every frame moves the block's 27 cells and the reels' 10, and the block brings a new row into its
// stream at each crossing; the count of rows (the ring's turns) shows the frames did pass cells.
void BM_SpinningBigiconMachine(benchmark::State& state) {
    BigiconSpinImpl* spin = benchmachine::startSpinningMachine(state, kBigiconVenue, &BigiconSpinImpl::create);
    if (!spin) return;
    if (spin->block->engine->state != SpeedEngine::ReelMotionState::hold || spin->wheels[1]->state != ReelMotionState::hold) {
        state.SkipWithError("the block and the reels are not at full speed");
    }
    engine::Director* director = engine::Director::getInstance();
    benchmachine::measure(state, [director] { director->mainLoop(); }, g_bigiconSeconds);
    const SpeedEngine& motion = *spin->block->engine;
    state.counters["rows"] = static_cast<double>(state.iterations()) * -motion.speed / 60 / motion.cellHeight;
    benchmachine::stopSpinningMachine();
}

void BM_SpinningFiveReelMachine(benchmark::State& state) {
    GeneralSpinImpl* spin = benchmachine::startSpinningMachine(state, kStandardVenue, &GeneralSpinImpl::create);
    if (!spin) return;
    if (spin->wheels[4]->state != ReelMotionState::hold) state.SkipWithError("the reels are not at full speed");
    engine::Director* director = engine::Director::getInstance();
    benchmachine::measure(state, [director] { director->mainLoop(); }, g_standardSeconds);
    benchmachine::stopSpinningMachine();
}

// Each machine five times, the runs of both shuffled together, so that a busy machine disturbs both
// alike; the ratio is that of their best runs.
constexpr int kRepetitions = 5;
BENCHMARK(BM_SpinningBigiconMachine)->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(BM_SpinningFiveReelMachine)->MinTime(0.5)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_bigiconSeconds > 0 && g_standardSeconds > 0) {
        const double ratio = g_bigiconSeconds / g_standardSeconds;
        std::printf("big-icon machine: %.2f us  five-reel machine: %.2f us  ratio: %.3f (target at most %.1f)\n",
                    g_bigiconSeconds * 1e6, g_standardSeconds * 1e6, ratio, kTargetRatio);
    }
    return 0;
}
