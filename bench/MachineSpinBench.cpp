// Venue 0's spin from the press of the spin button until it has settled, in fast mode (frames one
// after the other, none while a request is in flight, replies handed over at the next frame), the
// whole game launched against the local test server, against a plain libcurl round trip of the same
// "game/spin" request. Each iteration times one of each in turn, so a busy machine slows both alike.
// Every spin is a plain line win. Target: a spin takes at most its frames x 0.3 ms plus 1.5 round trips.
//
//   cmake --preset release && cmake --build --preset release --target bench_machine_spin
//   build/release/bench/bench_machine_spin
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/support/VenueGame.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/WorkInFlight.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/Branches.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVenue = 0;
constexpr double kFrameBudget = 0.3e-3;
constexpr double kRoundTrips = 1.5;

struct Figures {
    double spinSeconds = 0;
    double roundTripSeconds = 0;
    long frames = 0;
    long runs = 0;
};
Figures g_figures;

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

bool post(const std::string& url, const std::string& body) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

// One spin in fast mode: its frame steps, or -1 when it did not settle within 30 s.
long fastSpin() {
    engine::WorkInFlight::holdHandBacks(true);
    const auto limit = Clock::now() + std::chrono::seconds(30);
    engine::testing::tapNode(RoadObserver::machineOnScreen()->view->spinButton);
    engine::Director* director = engine::Director::getInstance();
    long frames = 0;
    while (frames == 0 || !benchgame::idleMachine()) {
        if (!engine::WorkInFlight::waitUntilIdle(limit) || Clock::now() >= limit) {
            frames = -1;
            break;
        }
        director->mainLoop();
        ++frames;
    }
    engine::WorkInFlight::holdHandBacks(false);
    return frames;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_SpinAgainstItsRoundTrip(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    benchgame::Game game("lv-bench-machine-spin");
    // Every try a line win, the plain requests' too, so that both get replies of one kind.
    if (!game.launch() || !game.server.scenario().force("game/spin", 0, kVenue, testserver::Forced::LineWin) ||
        !game.enter(kVenue) || fastSpin() < 0) {
        state.SkipWithError("the game did not spin venue 0 to its end");
        game.shutDown();
        return;
    }
    const auto request = game.server.journal().last("game/spin");
    const std::string url = game.server.root() + "game/spin";
    if (!request || !post(url, request->body) || game.server.journal().last("game/spin")->outcome != "reply") {
        state.SkipWithError("the plain spin request got no reply");
        game.shutDown();
        return;
    }
    for (auto _ : state) {
        auto start = Clock::now();
        if (!post(url, request->body)) {
            state.SkipWithError("a plain request failed");
            break;
        }
        g_figures.roundTripSeconds += secondsSince(start);
        start = Clock::now();
        const long frames = fastSpin();
        if (frames < 0) {
            state.SkipWithError("a spin did not settle within 30 s");
            break;
        }
        g_figures.spinSeconds += secondsSince(start);
        g_figures.frames += frames;
        ++g_figures.runs;
    }
    game.shutDown();
    engine::SystemLog::takeCaptured();
}
BENCHMARK(BM_SpinAgainstItsRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_figures.runs > 0) {
        const double runs = static_cast<double>(g_figures.runs);
        const double spin = g_figures.spinSeconds / runs;
        const double roundTrip = g_figures.roundTripSeconds / runs;
        const double frames = static_cast<double>(g_figures.frames) / runs;
        const double bound = frames * kFrameBudget + kRoundTrips * roundTrip;
        std::printf("spin to settled: %.2f ms  plain round trip: %.3f ms  frames per spin: %.0f  ratio: %.1f\n", spin * 1e3,
                    roundTrip * 1e3, frames, roundTrip > 0 ? spin / roundTrip : 0.0);
        std::printf("bound (frames x 0.3 ms + 1.5 round trips): %.2f ms: %s\n", bound * 1e3, spin <= bound ? "holds" : "MISSED");
    }
    curl_global_cleanup();
    return 0;
}
