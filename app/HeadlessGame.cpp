#include "app/HeadlessGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "app/HeadlessStore.h"
#include "app/MissingAssetList.h"
#include "app/RoadObserver.h"
#include "app/RoadPlayer.h"
#include "app/RoadScript.h"
#include "core/data/SlotConfig.h"
#include "core/host/NativeBridge.h"
#include "core/log/logx.h"
#include "core/startup/AppDelegate.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/shop/Payment.h"
#include "platform/base/WallClock.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/network/Downloader.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/scheduler/WorkInFlight.h"
#include "platform/store/KeyValueStore.h"
#include "testserver/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames granted to the last screenshot after the world map showed.
constexpr int kScreenshotFrames = 10;

std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (ec) path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    std::filesystem::create_directories(path, ec);
    return path;
}

class Printer {
public:
    explicit Printer(std::FILE* out) : out_(out) {}
    void operator()(const std::string& line) const {
        std::fprintf(out_, "[%8.3f] %s\n", engine::Director::getInstance()->getTotalTime(), line.c_str());
        std::fflush(out_);
    }

private:
    std::FILE* out_;
};

// What the device's host does before the engine reports the launch.
void hostBeforeLaunch(const std::string& versionName) {
    NativeBridge::registerEntryPoints();
    Payment::registerEntryPoint();
    engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ngv", {versionName, std::string("com.brightharbor.lumenvale")});
}

Clock::duration realSeconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The frame steps of the run, with the screen watched after each. In real time they come at the
// animation interval. Fast, they come one after the other, but none while a request or download is
// in flight: the run waits for it, and its reply is handed over at the next frame, so that the
// network takes none of the game's clock and a road's timeline is the same on every machine.
class Frames {
public:
    enum class Result { STEPPED, ENDED, NETWORK_STUCK };

    Frames(const HeadlessOptions& options, RoadObserver& observer)
        : options_(options), observer_(observer), next_(Clock::now()) {}

    Result step() {
        auto* director = engine::Director::getInstance();
        if (options_.fast && !engine::WorkInFlight::waitUntilIdle(Clock::now() + realSeconds(options_.maxSeconds))) {
            return Result::NETWORK_STUCK;
        }
        director->mainLoop();
        if (director->hasEnded()) return Result::ENDED;
        observer_.poll();
        if (!options_.fast) {
            next_ += realSeconds(director->getAnimationInterval());
            std::this_thread::sleep_until(next_);
        }
        return Result::STEPPED;
    }

private:
    const HeadlessOptions& options_;
    RoadObserver& observer_;
    Clock::time_point next_;
};

// The line that ends a run that could not go on, and its exit status.
int stoppedBy(Frames::Result result, const HeadlessOptions& options, const Printer& print) {
    if (result == Frames::Result::ENDED) {
        print("the game ended");
        return HeadlessGame::GAME_ENDED;
    }
    print("gave up: a request or download was still in flight after " + std::to_string(static_cast<int>(options.maxSeconds)) +
          " s");
    return HeadlessGame::TIME_LIMIT;
}

// Steps the game until it reaches the world map, ends, or the time limit passes: real time, and in
// a fast run also the game's clock, so that a fast run gives up at the same moment on every machine.
std::optional<int> startUp(const HeadlessOptions& options, Frames& frames, RoadObserver& observer, const Printer& print) {
    auto* director = engine::Director::getInstance();
    const auto limit = Clock::now() + realSeconds(options.maxSeconds);
    for (;;) {
        const Frames::Result result = frames.step();
        if (result != Frames::Result::STEPPED) return stoppedBy(result, options, print);
        if (observer.worldMapShown()) return std::nullopt;
        if (Clock::now() >= limit || (options.fast && director->getTotalTime() >= options.maxSeconds)) {
            std::string dialog = observer.openDialogText();
            for (char& c : dialog) {
                if (c == '\n') c = ' ';
            }
            print("gave up: no world map within the time limit" + (dialog.empty() ? std::string() : ", the game shows \"" + dialog + "\""));
            return HeadlessGame::TIME_LIMIT;
        }
    }
}

// Launch, start-up, then the road; the exit status.
int drive(const HeadlessOptions& options, const RoadScript& road, testserver::TestServer* server, RoadObserver& observer,
          const Printer& print) {
    Frames frames(options, observer);
    if (auto status = startUp(options, frames, observer, print)) return *status;
    if (!road.empty()) print("world map shown");

    Frames::Result last = Frames::Result::STEPPED;
    RoadPlayer player(
        [&frames, &last] {
            last = frames.step();
            return last == Frames::Result::STEPPED;
        },
        print, server);
    switch (player.play(road)) {
        case RoadPlayer::Result::Failed: return HeadlessGame::ROAD_FAILED;
        case RoadPlayer::Result::Stopped: return stoppedBy(last, options, print);
        case RoadPlayer::Result::Played: break;
    }
    for (int i = 0; i < kScreenshotFrames && observer.screenshotsPending(); ++i) {
        last = frames.step();
        if (last != Frames::Result::STEPPED) return stoppedBy(last, options, print);
    }
    print(road.empty() ? "world map shown" : "road played");
    return HeadlessGame::WORLD_MAP;
}

// The game's wall clock follows its own clock from the launch's real time, so that a fast run sees
// as much time pass as its frames say.
void wallClockFollowsTheGame() {
    const long long launchedAt = engine::WallClock::nowMillis();
    engine::WallClock::setSource([launchedAt] {
        return launchedAt + std::llround(engine::Director::getInstance()->getTotalTime() * 1000);
    });
}

// The connections closed with the app, and their workers ended then; what they handed to the engine
// thread goes with them, so a later launch in this process does not find it.
void dropWorkersHandBacks() { engine::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformed(); }

}  // namespace

int HeadlessGame::run(const HeadlessOptions& options, std::FILE* out) {
    const Printer print(out);
    std::string roadError;
    const std::optional<RoadScript> road = RoadScript::parse(options.road, roadError);
    if (!road) {
        print(roadError);
        return ROAD_FAILED;
    }
    const std::string writable = absoluteFolder(options.writable);
    // A device of its own: fresh search paths and store for this folder.
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setWritablePath(writable);
    engine::KeyValueStore::resetInstance();
    engine::Downloader::setDefaultPoster([](std::function<void()> f) { engine::runOnEngineThread(std::move(f)); });

    std::unique_ptr<testserver::TestServer> server;
    if (options.server.empty()) {
        testserver::ServerOptions serverOptions;
        serverOptions.seed = options.seed;
        serverOptions.replyDelay = options.replyDelay;
        serverOptions.startLevel = options.startLevel;
        server = std::make_unique<testserver::TestServer>(serverOptions);
        if (!server->start()) {
            print("the embedded test server could not start");
            return LAUNCH_FAILED;
        }
        SlotConfig::check_version_url = server->root();
        print("server: embedded test server at " + server->root());
    } else {
        SlotConfig::check_version_url = options.server;
        print("server: " + options.server);
    }

    HeadlessStore store(writable + "store.txt");
    store.install(*engine::JniHelper::headlessHost());
    for (const std::string& product : options.pendingPurchases) store.buy(product);

    // Beside the game's own logs (its log folder is "download/logs/" of the writable folder).
    MissingAssetList missing(writable + "download/logs/missing-assets.log");
    RoadObserver observer(print);
    if (!options.screenshots.empty()) observer.setScreenshotFolder(absoluteFolder(options.screenshots));

    engine::WorkInFlight::holdHandBacks(options.fast);
    wallClockFollowsTheGame();
    // The game's own draws (the flights' paths and times, the offers' chances) would follow the
    // launch time; a fast run takes the seed, so that its timeline is the same on every run too.
    if (options.fast) RandomUtil::seed(static_cast<std::uint32_t>(options.seed));
    int status = LAUNCH_FAILED;
    {
        hostBeforeLaunch("1.1.2");
        AppDelegate app;
        app.initGLContextAttrs();
        // A device's store hands over the purchases it still holds when the app comes up.
        store.deliverUnconsumed();
        if (app.applicationDidFinishLaunching()) {
            observer.poll();
            status = drive(options, *road, server.get(), observer, print);
        } else {
            print("the launch failed");
        }
        if (!store.unconsumed().empty()) print("store: " + std::to_string(store.unconsumed().size()) + " purchase(s) not yet credited");
        if (missing.count() > 0) {
            print("missing assets: " + std::to_string(missing.count()) + ", drawn as placeholders; " +
                  (missing.written() ? "listed in " + missing.path() : "logged, the list file could not be made"));
        }
    }
    engine::WorkInFlight::holdHandBacks(false);
    dropWorkersHandBacks();
    // What the game saved is on disk before the app is gone, and the store goes with it.
    engine::KeyValueStore::resetInstance();
    // The singletons go while the engine is still whole, not in the static teardown.
    StaticAutoRelease::purge();
    engine::Director::getInstance()->reset();
    // The file lookups this run remembered go with it.
    engine::FileUtils::resetInstance();
    logx::shutdown();
    engine::WallClock::reset();
    if (server) server->stop();
    return status;
}
