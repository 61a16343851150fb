#include "app/HeadlessGame.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "app/HeadlessStore.h"
#include "app/MissingAssetList.h"
#include "app/RoadObserver.h"
#include "core/data/SlotConfig.h"
#include "core/host/NativeBridge.h"
#include "core/log/logx.h"
#include "core/startup/AppDelegate.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/shop/Payment.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/network/Downloader.h"
#include "platform/scheduler/Scheduler.h"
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

// Steps the game until it reaches the world map, ends, or the time limit passes.
int drive(const HeadlessOptions& options, RoadObserver& observer, const Printer& print) {
    auto* director = engine::Director::getInstance();
    const auto start = Clock::now();
    const auto limit = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.maxSeconds));
    auto next = start;
    for (;;) {
        director->mainLoop();
        if (director->hasEnded()) {
            print("the game ended");
            return HeadlessGame::GAME_ENDED;
        }
        observer.poll();
        if (observer.worldMapShown()) break;
        if (Clock::now() >= limit) {
            std::string dialog = observer.openDialogText();
            for (char& c : dialog) {
                if (c == '\n') c = ' ';
            }
            print("gave up: no world map within the time limit" + (dialog.empty() ? std::string() : ", the game shows \"" + dialog + "\""));
            return HeadlessGame::TIME_LIMIT;
        }
        if (options.fast) {
            std::this_thread::yield();
            continue;
        }
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(director->getAnimationInterval()));
        std::this_thread::sleep_until(next);
    }
    for (int i = 0; i < kScreenshotFrames && observer.screenshotsPending(); ++i) {
        director->mainLoop();
        observer.poll();
    }
    print("world map shown");
    return HeadlessGame::WORLD_MAP;
}

// The connections closed with the app, and their workers ended then; what they handed to the engine
// thread goes with them, so a later launch in this process does not find it.
void dropWorkersHandBacks() { engine::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformed(); }

}  // namespace

int HeadlessGame::run(const HeadlessOptions& options, std::FILE* out) {
    const Printer print(out);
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

    int status = LAUNCH_FAILED;
    {
        hostBeforeLaunch("1.1.2");
        AppDelegate app;
        app.initGLContextAttrs();
        // A device's store hands over the purchases it still holds when the app comes up.
        store.deliverUnconsumed();
        if (app.applicationDidFinishLaunching()) {
            observer.poll();
            status = drive(options, observer, print);
        } else {
            print("the launch failed");
        }
        if (!store.unconsumed().empty()) print("store: " + std::to_string(store.unconsumed().size()) + " purchase(s) not yet credited");
        if (missing.count() > 0) {
            print("missing assets: " + std::to_string(missing.count()) + ", drawn as placeholders; " +
                  (missing.written() ? "listed in " + missing.path() : "logged, the list file could not be made"));
        }
    }
    dropWorkersHandBacks();
    // What the game saved is on disk before the app is gone, and the store goes with it.
    engine::KeyValueStore::resetInstance();
    // The singletons go while the engine is still whole, not in the static teardown.
    StaticAutoRelease::purge();
    engine::Director::getInstance()->reset();
    // The file lookups this run remembered go with it.
    engine::FileUtils::resetInstance();
    logx::shutdown();
    if (server) server->stop();
    return status;
}
