#pragma once

#include <chrono>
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
#include "machine/control/GameBaseControl.h"
#include "machine/view/GameBaseView.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/audio/AudioLog.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/network/Downloader.h"
#include "platform/scene/MenuItem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/Branches.h"
#include "testserver/GameState.h"
#include "testserver/TestServer.h"

// The game launched in this process against the local test server, as a device launches it, for the
// benchmarks that play a venue: into a venue, a spin of a forced branch to its end, back to the world
// map.
namespace benchgame {

namespace t = engine::testing;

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

inline bool stepUntil(const std::function<bool()>& condition) {
    return t::stepUntil(condition, std::chrono::milliseconds(30000));
}

inline bool idleMachine() {
    auto* machine = dynamic_cast<AbstractControl*>(RoadObserver::machineOnScreen());
    return machine && machine->idle;
}

// Nothing of the world map's own requests is under way: what they hold is let go.
inline bool networkAtRest() {
    for (const char* command : {"world/entry", "game/entry", "game/spin"}) {
        if (NetworkHelper::Impl->count_url(command) != 0) return false;
    }
    for (const char* command : {"world/refresh", "game/refresh", "feedback"}) {
        if (NetworkHelper::BgClient->count_url(command) != 0) return false;
    }
    return true;
}

// The game on a device of its own (a folder named `device` in the temporary folder), up to the world map.
class Game {
public:
    explicit Game(const std::string& device) : folder(std::filesystem::temp_directory_path() / device) {}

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
    // Into the venue, until its machine waits for the player.
    bool enter(int venue) {
        GameManager::gotoGameScene(venue);
        return stepUntil(&idleMachine);
    }
    // The next spin of the venue is of the branch; the spin button pressed. False when the branch is
    // refused or the machine does not start.
    bool pressSpin(int venue, testserver::Forced kind) {
        if (!server.scenario().force("game/spin", ++spins, venue, kind)) return false;
        t::tapNode(RoadObserver::machineOnScreen()->view->spinButton);
        return !idleMachine();
    }
    // A spin of the branch, to its end.
    bool spin(int venue, testserver::Forced kind) { return pressSpin(venue, kind) && stepUntil(&idleMachine); }
    bool leave() {
        GameManager::gotoLumenvale(GameManager::kFirstWorld, true);
        return stepUntil([] { return GameBaseControl::getInstance() == nullptr; });
    }
    // The test server's record of the requests and the headless layer's logs of the sounds and the
    // host calls are the harness's memory, not the game's: a device keeps none of them.
    void dropHarnessLogs() {
        server.journal().clear();
        engine::AudioLog::take();
        engine::JniHelper::headlessHost()->takeCalls();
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

    std::filesystem::path folder;
    testserver::TestServer server;
    std::unique_ptr<HeadlessStore> store;
    std::unique_ptr<RoadObserver> observer;
    std::unique_ptr<AppDelegate> app;
    int spins = 0;
};

}  // namespace benchgame
