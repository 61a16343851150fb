// One engine frame step of a spinning machine of 5 reels of 4 rows (the reels, the spin object and
// the reel's tick sounds) beside the platform's frame step over its busy screen of 2,000 nodes.
// Target: the machine's step takes at most as long as the busy screen's (ratio at most 1).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/BusyScreen.h"
#include "bench/support/SpinningMachine.h"
#include "core/audio/MusicPlayer.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "platform/audio/AudioLog.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/EngineDriver.h"

namespace {

constexpr double kTargetRatio = 1.0;
// Venue 5: five reels of four rows.
constexpr int kVenue = 5;

double g_reelSeconds = 0;
double g_screenSeconds = 0;

using benchmachine::measure;

int ticksIn(const std::string& tickPath) {
    int ticks = 0;
    for (const std::string& line : engine::AudioLog::take()) ticks += line.rfind("effect.play " + tickPath, 0) == 0;
    return ticks;
}

// The reels run at full speed and wait for a reply that never comes: every frame moves every reel,
// passes a cell now and then (with its tick on reel 0) and lets the spin object look at them.
void BM_SpinningMachine(benchmark::State& state) {
    GeneralSpinImpl* spin = benchmachine::startSpinningMachine(state, kVenue, &GeneralSpinImpl::create);
    if (!spin) return;
    if (spin->wheels[4]->state != ReelMotionState::hold) state.SkipWithError("the reels are not at full speed");
    const std::string tickPath = MusicPlayer::getInstance()->getSounds().at("wheel_tick").path;
    ticksIn(tickPath);

    engine::Director* director = engine::Director::getInstance();
    measure(state, [director] { director->mainLoop(); }, g_reelSeconds);
    state.counters["ticks"] = static_cast<double>(ticksIn(tickPath));

    benchmachine::stopSpinningMachine();
}

void BM_BusyScreen(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    engine::testing::resetEngine();
    long ticks = 0;
    benchscreen::buildBusyScreen(&ticks);
    engine::Director* director = engine::Director::getInstance();
    measure(state, [director] { director->mainLoop(); }, g_screenSeconds);
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    engine::testing::resetEngine();
    engine::SystemLog::takeCaptured();
}

BENCHMARK(BM_SpinningMachine)->MinTime(1.0);
BENCHMARK(BM_BusyScreen)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_reelSeconds > 0 && g_screenSeconds > 0) {
        const double ratio = g_reelSeconds / g_screenSeconds;
        std::printf("spinning machine: %.1f us  busy screen: %.1f us  ratio: %.3f (target at most %.1f)\n",
                    g_reelSeconds * 1e6, g_screenSeconds * 1e6, ratio, kTargetRatio);
    }
    return 0;
}
