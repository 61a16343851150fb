#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessStore.h"
#include "app/RoadObserver.h"
#include "core/data/LocalData.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/host/NativeBridge.h"
#include "core/log/logx.h"
#include "core/startup/AppDelegate.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/shop/Payment.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/download/SourceManager.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/host/JniHelper.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/network/Downloader.h"
#include "platform/scene/MenuItem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/TestServer.h"
#include "tests/platform/ScratchFolder.h"

namespace lvtest {

// The game launched as a device launches it, against the local test server, on a device folder of
// its own; the test steps the engine and watches the screen like the headless app does.
class RoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        SlotConfig::check_version_url = server.root();
        engine::Downloader::setDefaultPoster([](std::function<void()> f) { engine::runOnEngineThread(std::move(f)); });
    }

    void TearDown() override { shutDown(); }

    // One launch of the app.
    void launch() { ASSERT_TRUE(tryLaunch()); }
    // A launch that may fail; `beforeLaunch` runs just before the host reports the launch to the core.
    bool tryLaunch(const std::function<void()>& beforeLaunch = {}) {
        shutDown();
        engine::testing::resetEngine();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setWritablePath(device.path());
        engine::KeyValueStore::resetInstance();
        engine::JniHelper::headlessHost()->clear();
        NativeBridge::downloadRoot.clear();
        NativeBridge::registerEntryPoints();
        Payment::registerEntryPoint();
        engine::NativeEntryPoints::call("Java_com_brightharbor_lumenvale_j_ngv",
                                        {std::string("1.1.2"), std::string("com.brightharbor.lumenvale")});
        UserData::reset();
        NetworkData::resetAll();
        // A new process has seen no version reply yet; the maps keep what a reply offered.
        SourceManager::latestScenesVersion.clear();
        SourceManager::latestSalesVersion.clear();
        store.reset();  // the last run's store closes before this one reads its file
        store = std::make_unique<HeadlessStore>(device / "store.txt");
        store->install(*engine::JniHelper::headlessHost());
        lines.clear();
        observer = std::make_unique<RoadObserver>([this](const std::string& line) { lines.push_back(line); });
        app = std::make_unique<AppDelegate>();
        store->deliverUnconsumed();
        if (beforeLaunch) beforeLaunch();
        const bool launched = app->applicationDidFinishLaunching();
        observer->poll();
        return launched;
    }

    // Closes the connections, waits for their workers and drops the singletons, as the app's exit does.
    void shutDown() {
        if (!app) return;
        app.reset();
        engine::testing::stepUntil([] {
            return NetworkHelper::Impl->runningWorkers() == 0 && NetworkHelper::BgClient->runningWorkers() == 0;
        });
        engine::Director::getInstance()->mainLoop();
        engine::KeyValueStore::getInstance()->waitForWrites();
        StaticAutoRelease::purge();
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        engine::testing::resetEngine();
        logx::shutdown();
    }

    void step() {
        engine::testing::stepFrames(1);
        observer->poll();
    }
    // Steps until the condition holds; the real-time limit only guards against a hang.
    bool stepUntil(const std::function<bool()>& condition, int seconds = 20) {
        return engine::testing::stepUntil(
            [&] {
                observer->poll();
                return condition();
            },
            std::chrono::milliseconds(seconds * 1000));
    }
    bool reachWorldMap() {
        return stepUntil([&] { return observer->worldMapShown() || engine::Director::getInstance()->hasEnded(); }) &&
               observer->worldMapShown();
    }
    bool ended() const { return engine::Director::getInstance()->hasEnded(); }

    // The newest open generic dialog, or null.
    static GeneralDialog* openDialog() {
        GeneralDialog* found = nullptr;
        for (DialogDelegate* d : GeneralDialogManager::dialogs()) {
            auto* g = dynamic_cast<GeneralDialog*>(d);
            if (g != nullptr && g->isShown() && g->getParent() != nullptr) found = g;
        }
        return found;
    }
    bool waitForDialog(const std::string& text) {
        return stepUntil([&] { return openDialog() != nullptr && openDialog()->getText() == text; });
    }
    // Waits for the dialog's opening to end, then taps the button.
    void press(GeneralDialog::Button button) {
        engine::testing::stepSeconds(0.5);
        GeneralDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        engine::testing::tapNode(dialog->getButton(button));
        step();
    }
    std::vector<std::string> statusLines() const {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.rfind("status: ", 0) == 0) out.push_back(line.substr(8));
        }
        return out;
    }
    static testserver::VersionOptions versionWith(bool force, bool has, std::vector<std::string> downloads) {
        testserver::VersionOptions v;
        v.forceUpdate = force;
        v.hasUpdate = has;
        v.downloads = std::move(downloads);
        return v;
    }

    static testserver::ServerOptions serverOptions(const std::string& contentDir) {
        testserver::ServerOptions options;
        options.contentDir = contentDir;
        return options;
    }

    ScratchFolder device;
    ScratchFolder content;  // the server's content packages; empty unless a test adds one
    testserver::TestServer server{serverOptions(content.path())};
    std::unique_ptr<HeadlessStore> store;
    std::unique_ptr<RoadObserver> observer;
    std::unique_ptr<AppDelegate> app;
    std::vector<std::string> lines;
};

}  // namespace lvtest
