// One engine frame step of venue 0's machine screen, the whole game launched against the local test
// server: while its reels spin (the spin's reply held back by the server) and while all its pay
// lines show in a line win's presentation (held at that step), beside the platform's frame step over
// its busy screen of 2,000 nodes. Target: each machine step takes at most 1.5 times the busy
// screen's (best runs of three each, shuffled together).
//
//   cmake --preset release && cmake --build --preset release --target bench_machine_frame
//   build/release/bench/bench_machine_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/BusyScreen.h"
#include "bench/support/SpinningMachine.h"
#include "bench/support/VenueGame.h"
#include "machine/lines/LineImpl.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/show/GeneralShowView.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/Branches.h"

namespace {

constexpr double kTargetRatio = 1.5;
constexpr int kVenue = 0;

double g_spinningSeconds = 0;
double g_allLinesSeconds = 0;
double g_screenSeconds = 0;

using benchmachine::measure;

// A second of frames: the reels reach full speed, the lines grow to their whole length.
void settleIn() { engine::testing::stepFrames(60); }

int nodesBelow(const engine::Node* node) {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += nodesBelow(child);
    return count;
}

// What the measured frames had to do: the screen's nodes, and that the frames did step the game.
void countScreen(benchmark::State& state, unsigned long framesBefore) {
    const engine::Director* director = engine::Director::getInstance();
    state.counters["nodes"] = director->getRunningScene() ? nodesBelow(director->getRunningScene()) : 0;
    state.counters["stepped"] = static_cast<double>(director->getTotalFrames() - framesBefore) /
                                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Every reel of the machine on screen at full speed.
bool reelsAtFullSpeed() {
    auto* machine = RoadObserver::machineOnScreen();
    auto* spin = machine ? dynamic_cast<GeneralSpinImpl*>(machine->spin) : nullptr;
    if (!spin || spin->reelCount == 0) return false;
    for (int reel = 0; reel < spin->reelCount; ++reel) {
        if (spin->wheelAt(reel)->state != ReelMotionState::hold) return false;
    }
    return true;
}

// The reels run at full speed while the server holds the reply back (for at most 10 s, longer than
// the benchmark's run): every frame moves every reel and the screen's decorations go on.
void BM_SpinningVenue(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    benchgame::Game game("lv-bench-machine-frame");
    game.server.scenario().hold("game/spin", 0);
    if (!game.launch() || !game.enter(kVenue) || !game.pressSpin(kVenue, testserver::Forced::LineWin)) {
        state.SkipWithError("the game did not start a spin in venue 0");
    } else {
        settleIn();
        if (!reelsAtFullSpeed()) state.SkipWithError("the reels are not at full speed");
        engine::Director* director = engine::Director::getInstance();
        const unsigned long before = director->getTotalFrames();
        measure(state, [director] { director->mainLoop(); }, g_spinningSeconds);
        countScreen(state, before);
        if (!reelsAtFullSpeed()) state.SkipWithError("the reels left full speed while measured");
    }
    game.server.scenario().release("game/spin");
    game.shutDown();
    engine::SystemLog::takeCaptured();
}

// A line win's presentation at its step that draws all the winning lines, with every other pay line
// of the venue added; its wait taken away, the step lasts while every frame redraws the lines over
// the screen.
void BM_AllLinesVenue(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    benchgame::Game game("lv-bench-machine-frame");
    GeneralShowImpl* show = nullptr;
    const auto allLinesShow = [&show] {
        auto* machine = RoadObserver::machineOnScreen();
        show = machine ? dynamic_cast<GeneralShowImpl*>(machine->show) : nullptr;
        return show && show->lineIndex < 0 && !show->showView->lines->active.empty();
    };
    if (!game.launch() || !game.enter(kVenue) || !game.spin(kVenue, testserver::Forced::LineWin) ||
        !benchgame::stepUntil(allLinesShow)) {
        state.SkipWithError("venue 0 did not show the lines of a line win");
    } else {
        // Venue 0 draws the ordinary reels' presentation, whose waits carry the plain tag.
        show->stopActionByTag(GeneralShowView::kWaitTag);
        // The busiest the step gets: every pay line of the venue drawn, not only the win's.
        LineImpl* lines = show->showView->lines;
        for (int line = 0; line < lines->lineCount; ++line) lines->play(line);
        settleIn();
        engine::Director* director = engine::Director::getInstance();
        const unsigned long before = director->getTotalFrames();
        measure(state, [director] { director->mainLoop(); }, g_allLinesSeconds);
        countScreen(state, before);
        if (!allLinesShow()) state.SkipWithError("the presentation left the lines while measured");
        state.counters["lines"] = static_cast<double>(show->showView->lines->active.size());
    }
    game.shutDown();
    engine::SystemLog::takeCaptured();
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

constexpr int kRepetitions = 3;
BENCHMARK(BM_SpinningVenue)->MinTime(1.0)->Repetitions(kRepetitions);
BENCHMARK(BM_AllLinesVenue)->MinTime(1.0)->Repetitions(kRepetitions);
BENCHMARK(BM_BusyScreen)->MinTime(1.0)->Repetitions(kRepetitions);

void printRatio(const char* name, double seconds) {
    if (seconds <= 0 || g_screenSeconds <= 0) return;
    const double ratio = seconds / g_screenSeconds;
    std::printf("%s: %.1f us  ratio: %.3f (target at most %.1f: %s)\n", name, seconds * 1e6, ratio, kTargetRatio,
                ratio <= kTargetRatio ? "holds" : "MISSED");
}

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
    if (g_screenSeconds > 0) std::printf("busy screen of 2,000 nodes: %.1f us\n", g_screenSeconds * 1e6);
    printRatio("venue 0, reels spinning", g_spinningSeconds);
    printRatio("venue 0, all lines shown", g_allLinesSeconds);
    return 0;
}
