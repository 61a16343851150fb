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
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/HeadlessStore.h"
#include "app/RoadObserver.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/host/NativeBridge.h"
#include "core/log/logx.h"
#include "core/navigation/GameManager.h"
#include "core/startup/AppDelegate.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/shop/Payment.h"
#include "machine/control/AbstractControl.h"
#include "machine/view/GameBaseView.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/audio/AudioLog.h"
#include "platform/base/Ref.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/network/Downloader.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "testserver/Branches.h"
#include "testserver/GameState.h"
#include "testserver/TestServer.h"

namespace {

namespace t = engine::testing;

constexpr int kRounds = 100;
constexpr long kResidentSlack = 1024 * 1024;
constexpr int kLevel = 60;
constexpr double kGold = 50000000;

constexpr const char* kBoomParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>duration</key><real>0.5</real>
  <key>maxParticles</key><integer>20</integer>
  <key>particleLifespan</key><real>0.5</real>
</dict>
</plist>
)";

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

bool stepUntil(const std::function<bool()>& condition) {
    return t::stepUntil(condition, std::chrono::milliseconds(30000));
}

bool idleMachine() {
    auto* machine = dynamic_cast<AbstractControl*>(RoadObserver::machineOnScreen());
    return machine && machine->idle;
}

// Nothing of the world map's own requests is under way: what they hold is let go.
bool networkAtRest() {
    for (const char* command : {"world/entry", "game/entry", "game/spin"}) {
        if (NetworkHelper::Impl->count_url(command) != 0) return false;
    }
    for (const char* command : {"world/refresh", "game/refresh", "feedback"}) {
        if (NetworkHelper::BgClient->count_url(command) != 0) return false;
    }
    return true;
}

// The game on a device of its own, launched as a device launches it, up to the world map.
class Game {
public:
    bool launch() {
        if (!server.start()) return false;
        SlotConfig::check_version_url = server.root();
        engine::Downloader::setDefaultPoster([](std::function<void()> f) { engine::runOnEngineThread(std::move(f)); });
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder / "download/all/gold", ec);
        // The coin bursts' particles end, as the game's art has them; a stand-in would burn for ever
        // and keep every burst in the fly layer's pool.
        std::ofstream(folder / "download/all/gold/boom.plist") << kBoomParticles;
        t::resetEngine();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::KeyValueStore::resetInstance();
        engine::JniHelper::headlessHost()->clear();
        NativeBridge::registerEntryPoints();
        Payment::registerEntryPoint();
        engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ngv",
                                        {std::string("1.1.2"), std::string("com.brightharbor.lumenvale")});
        store = std::make_unique<HeadlessStore>(folder / "store.txt");
        store->install(*engine::JniHelper::headlessHost());
        observer = std::make_unique<RoadObserver>([](const std::string&) {});
        app = std::make_unique<AppDelegate>();
        if (!app->applicationDidFinishLaunching()) return false;
        if (!worldMap()) return false;
        // A player whose counters keep their number of digits for the whole run (no level-up, no new
        // digit of gold or experience), so that the top bar draws the same characters before and after.
        server.withState([](testserver::GameState& s) {
            if (testserver::Account* a = s.find(UserData::uid)) {
                a->level = kLevel;
                a->experience = testserver::Economy::nextLevelExperience(kLevel - 1) + 1;
                a->gold = kGold;
            }
        });
        return true;
    }
    bool worldMap() {
        return stepUntil([&] {
            observer->poll();
            return observer->worldMapShown() && networkAtRest();
        });
    }
    // Into venue 0, one spin to its end, and back to the world map.
    bool round() {
        GameManager::gotoGameScene(0);
        if (!stepUntil(&idleMachine)) return false;
        // A plain line win: no bonus game or free spins to wait for, the same visit every time.
        if (!server.scenario().force("game/spin", ++spins, 0, testserver::Forced::LineWin)) return false;
        GameBaseControl* machine = RoadObserver::machineOnScreen();
        t::tapNode(machine->view->spinButton);
        if (idleMachine()) return false;
        if (!stepUntil(&idleMachine)) return false;
        GameManager::gotoLumenvale(GameManager::kFirstWorld, true);
        if (!stepUntil([] { return GameBaseControl::getInstance() == nullptr; })) return false;
        // The test server's record of the requests and the headless layer's logs of the sounds and the
        // host calls are this harness's memory, not the game's: a device keeps none of them.
        server.journal().clear();
        engine::AudioLog::take();
        engine::JniHelper::headlessHost()->takeCalls();
        return worldMap();
    }
    void shutDown() {
        app.reset();
        t::stepUntil([] {
            return NetworkHelper::Impl->runningWorkers() == 0 && NetworkHelper::BgClient->runningWorkers() == 0;
        });
        engine::Director::getInstance()->mainLoop();
        engine::KeyValueStore::getInstance()->waitForWrites();
        StaticAutoRelease::purge();
        t::resetEngine();
        logx::shutdown();
        server.stop();
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "lv-bench-venue-memory";
    testserver::TestServer server;
    std::unique_ptr<HeadlessStore> store;
    std::unique_ptr<RoadObserver> observer;
    std::unique_ptr<AppDelegate> app;
    int spins = 0;
};

void BM_VenueVisits(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        // One warm-up visit; then the first online minute, whose tick makes its object once a session.
        if (!game.launch() || !game.round() || !stepUntil([] { return UserData::onlineTime >= 1; })) {
            state.SkipWithError("the game did not reach venue 0 and back");
            game.shutDown();
            return;
        }
        const Figures before = measure();
        for (int i = 0; i < kRounds; ++i) {
            if (!game.round()) {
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
