// One engine frame step over a busy screen: 2,000 nodes, 500 running actions and 100 timers.
// Target: at most 0.2 ms per frame step in a release build.

#include <benchmark/benchmark.h>

#include "bench/support/BusyScreen.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/EngineDriver.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    engine::testing::resetEngine();
    long ticks = 0;
    benchscreen::buildBusyScreen(&ticks);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop();
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    engine::testing::resetEngine();
    engine::SystemLog::takeCaptured();
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
