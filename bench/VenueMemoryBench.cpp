// Memory across venue visits: the game launched against the local test server in this process enters
// venue 0, spins once, and goes back to the world map, 100 times after one warm-up round. Printed
// before and after: the process's resident memory, the live engine objects, the textures, the sprite
// frames and the nodes of the running scene. Target: no growth of the object, frame and node counts,
// and resident memory within 1 MiB. Each spin is a plain line win, the player's counters keep their
// digits, and what only the harness keeps (the server's journal, the headless sound and host logs)
// is dropped after each visit, so that what is left to grow is the game's.
//
//   cmake --preset release && cmake --build --preset release --target bench_venue_memory
//   build/release/bench/bench_venue_memory
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "bench/support/VenueGame.h"
#include "core/data/UserData.h"
#include "platform/base/Ref.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "testserver/Branches.h"

namespace {

constexpr int kRounds = 100;
constexpr long kResidentSlack = 1024 * 1024;

struct Figures {
    long resident = 0;  // bytes
    long objects = 0;
    std::size_t textures = 0;
    std::size_t frames = 0;
    int nodes = 0;
};

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int nodesBelow(const engine::Node* node) {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += nodesBelow(child);
    return count;
}

Figures measure() {
    Figures f;
    f.resident = residentBytes();
    f.objects = engine::Ref::liveObjectCount();
    f.textures = engine::TextureCache::getInstance()->getTextureCount();
    f.frames = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) f.nodes = nodesBelow(scene);
    return f;
}

void print(const char* when, const Figures& f) {
    std::printf("%-7s resident %8.2f MiB  objects %6ld  textures %4zu  sprite frames %5zu  scene nodes %5d\n", when,
                static_cast<double>(f.resident) / (1024.0 * 1024.0), f.objects, f.textures, f.frames, f.nodes);
}

// Into venue 0, one spin to its end, and back to the world map.
bool round(benchgame::Game& game) {
    // A plain line win: no bonus game or free spins to wait for, the same visit every time.
    if (!game.enter(0) || !game.spin(0, testserver::Forced::LineWin) || !game.leave()) return false;
    game.dropHarnessLogs();
    return game.worldMap();
}

void BM_VenueVisits(benchmark::State& state) {
    for (auto _ : state) {
        benchgame::Game game("lv-bench-venue-memory");
        // One warm-up visit; then the first online minute, whose tick makes its object once a session.
        if (!game.launch() || !round(game) || !benchgame::stepUntil([] { return UserData::onlineTime >= 1; })) {
            state.SkipWithError("the game did not reach venue 0 and back");
            game.shutDown();
            return;
        }
        const Figures before = measure();
        for (int i = 0; i < kRounds; ++i) {
            if (!round(game)) {
                state.SkipWithError("a visit of venue 0 did not end on the world map");
                game.shutDown();
                return;
            }
        }
        const Figures after = measure();
        print("before", before);
        print("after", after);
        const bool held = after.objects <= before.objects && after.frames <= before.frames && after.nodes <= before.nodes &&
                          after.resident - before.resident <= kResidentSlack;
        std::printf("%d visits of venue 0: %s\n", kRounds, held ? "no growth, resident memory within 1 MiB" : "GROWTH");
        state.counters["objects growth"] = static_cast<double>(after.objects - before.objects);
        state.counters["frames growth"] = static_cast<double>(after.frames) - static_cast<double>(before.frames);
        state.counters["nodes growth"] = static_cast<double>(after.nodes - before.nodes);
        state.counters["resident growth KiB"] = static_cast<double>(after.resident - before.resident) / 1024.0;
        game.shutDown();
    }
}
BENCHMARK(BM_VenueVisits)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
