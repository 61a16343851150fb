// The start-up road against the local test server: launch, version check, probe, login, purchase
// upload, world map; its branches and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/audio/MusicPlayer.h"
#include "core/fly/AllFlyingManager.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/startup/AppLoading.h"
#include "features/social/FacebookManager.h"
#include "features/social/GooglePlusManager.h"
#include "lobby/BaseLumenvaleView.h"
#include "lobby/LumenValeLoading.h"
#include "net/ErrorDialog.h"
#include "net/NetworkUtil.h"
#include "net/ErrorType.h"
#include "platform/events/EventDispatcher.h"
#include "platform/files/DiskWrites.h"
#include "platform/scene/Scene.h"
#include "platform/scheduler/WorkInFlight.h"
#include "platform/testing/DiskFaults.h"
#include "platform/textures/AssetPolicy.h"
#include "net/download/SourceManager.h"
#include "tests/app/support/RoadFixture.h"

namespace {

using namespace std::chrono_literals;
using testserver::Fault;
using Button = GeneralDialog::Button;

class StartupRoadTest : public lvtest::RoadFixture {
protected:
    void TearDown() override {
        RoadFixture::TearDown();
        signOutOfBoth();
    }
    static void signOutOfBoth() {
        FacebookManager::isFacebookLogon = false;
        GooglePlusManager::isLogin = false;
        GameManager::getFriendsAgain = false;
    }
    static std::size_t hostCallsOf(const std::string& method) {
        std::size_t count = 0;
        for (const auto& record : engine::JniHelper::headlessHost()->callsOf(kHostClass, method)) {
            EXPECT_EQ(record.call.signature, "()V") << method;
            ++count;
        }
        return count;
    }
    static constexpr const char* kHostClass = "com/brightharbor/lumenvale/j";

    static const AppLoading* startUpScene() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene == nullptr ? nullptr : dynamic_cast<const AppLoading*>(scene->getChildByName("AppLoading"));
    }
};

// Lets the road's probes run as they would while telling the test the roots and limit of each.
class ProbeWatch {
public:
    using Seen = std::function<void(const std::vector<std::string>& roots, int seconds)>;

    explicit ProbeWatch(Seen seen) : real_(NetworkUtil::startProbe) {
        NetworkUtil::startProbe = [real = real_, seen = std::move(seen)](const std::vector<std::string>& roots,
                                                                          int seconds, NetworkUtil::Callback callback) {
            seen(roots, seconds);
            real(roots, seconds, std::move(callback));
        };
    }
    ~ProbeWatch() { NetworkUtil::startProbe = real_; }
    ProbeWatch(const ProbeWatch&) = delete;
    ProbeWatch& operator=(const ProbeWatch&) = delete;

private:
    NetworkUtil::Probe real_;
};

TEST_F(StartupRoadTest, RoadShowsTheStatusTextsInOrderAndOpensTheWorldMap) {
    const int resets = BaseLumenvaleView::resetCount;
    launch();
    ASSERT_TRUE(reachWorldMap());

    // The empty status the login sets is seen only while the lobby's art is still loading: with the
    // art in and nothing to upload, the world map replaces the scene in that same frame.
    std::vector<std::string> status = statusLines();
    if (status.size() == 4) {
        EXPECT_EQ(status.back(), "\"\"");
        status.pop_back();
    }
    EXPECT_EQ(status, (std::vector<std::string>{"\"Checking version ...\"", "\"Searching for an available server ...\"",
                                                "\"Logging In ...\""}));
    EXPECT_EQ(UserData::placeId, 0);
    EXPECT_EQ(GameManager::_placeType, GameManager::PlaceKind::LUMENVALE);
    EXPECT_TRUE(UserData::isLogin);
    // Both connections verify https roots against the copy of "server.crt" the road made.
    EXPECT_EQ(NetworkHelper::Impl->caFile(), LocalData::getInstance().caFilePath);
    EXPECT_EQ(NetworkHelper::BgClient->caFile(), LocalData::getInstance().caFilePath);
    EXPECT_EQ(BaseLumenvaleView::resetCount, resets + 1);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(Payment::onlineTimeKey, Payment::getInstance()));
    // "version" goes to the built-in root, everything after it to the root the probe found.
    EXPECT_EQ(server.journal().count("version"), 1u);
    EXPECT_EQ(server.journal().count("login"), 1u);
    EXPECT_EQ(NetworkHelper::Impl->root(), server.root());
    EXPECT_EQ(NetworkHelper::BgClient->root(), server.root());
}

// Stepped as a fast run steps, each frame only once the network is idle, the login reply comes
// in the frame that lets go of the previous start-up's top bar. The bar the login builds is the
// one the world map shows: it is neither dropped by that frame nor built a second time.
TEST_F(StartupRoadTest, TopBarBuiltAtTheLoginIsTheOneTheWorldMapShows) {
    launch();
    const auto limit = std::chrono::steady_clock::now() + 20s;
    TopPanel* atLogin = nullptr;
    bool loginSeen = false;
    while (!observer->worldMapShown() && std::chrono::steady_clock::now() < limit) {
        ASSERT_TRUE(engine::WorkInFlight::waitUntilIdle(limit));
        step();
        if (!loginSeen && UserData::isLogin) {
            loginSeen = true;
            atLogin = TopPanel::peekInstance();
            ASSERT_NE(atLogin, nullptr) << "the frame of the login reply dropped the top bar it built";
            ASSERT_NE(AllFlyingManager::peekInstance(), nullptr);
        }
    }
    ASSERT_TRUE(observer->worldMapShown());
    EXPECT_EQ(TopPanel::peekInstance(), atLogin);
}

// The server never learns a uuid the device could forget. With the store unable to sync, a new
// device's version check goes out but its login does not: the player is offered Retry, which, once
// the disk takes writes again, saves the uuid and logs in with it.
TEST_F(StartupRoadTest, LoginWaitsUntilTheNewDevicesUuidIsOnDisk) {
    auto full = std::make_unique<engine::testing::DiskFault>(engine::disk::Call::Sync,
                                                             engine::KeyValueStore::kFileName, ENOSPC);
    // A device that never ran the game, and a host that kept no uuid for it.
    ASSERT_TRUE(tryLaunch([] { LocalData::initUuid.clear(); }));
    ASSERT_TRUE(waitForDialog(ErrorType(net::Connection::kIdentityNotSaved, -1).toString()));
    EXPECT_EQ(server.journal().count("version"), 1u);
    EXPECT_EQ(server.journal().count("login"), 0u);
    EXPECT_FALSE(std::filesystem::exists(device / engine::KeyValueStore::kFileName));

    full.reset();
    press(Button::RETRY);
    ASSERT_TRUE(reachWorldMap());
    const std::string uuid = LocalData::getInstance().uuid;
    ASSERT_EQ(uuid.size(), 32u);
    const auto login = server.journal().last("login");
    ASSERT_TRUE(login.has_value());
    EXPECT_NE(login->body.find(uuid), std::string::npos);
    EXPECT_EQ(engine::KeyValueStore(device / engine::KeyValueStore::kFileName).getStringForKey(KEYS::UUID), uuid);
}

TEST_F(StartupRoadTest, AStartUpSceneThatCannotBeBuiltFailsTheLaunchAndItsVersionCheckGoesNoFurther) {
    // Without its font and sheets the scene cannot be built, after its version check went out.
    ASSERT_FALSE(tryLaunch([] { engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict); }));
    step();
    // Whatever became of the version check is over once the connections have closed.
    shutDown();
    EXPECT_EQ(server.journal().count("hello"), 0u);
    EXPECT_EQ(server.journal().count("login"), 0u);
    EXPECT_TRUE(statusLines().empty());
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("dialog:", 0), std::string::npos) << line;
}

TEST_F(StartupRoadTest, ForcedUpdateQuitsWhicheverButtonClosesItsDialog) {
    for (Button button : {Button::OK, Button::CLOSE}) {
        SCOPED_TRACE(button);
        server.scenario().setVersion(versionWith(true, true, {"https://store.example.invalid/lumenvale"}));
        launch();
        ASSERT_TRUE(waitForDialog("You must update to the latest version to play the game."));
        press(button);
        EXPECT_TRUE(stepUntil([&] { return ended(); }));
        const auto urls = engine::JniHelper::headlessHost()->callsOf("com/brightharbor/lumenvale/j", "toUrl");
        EXPECT_EQ(urls.size(), button == Button::OK ? 1u : 0u);
        EXPECT_EQ(server.journal().count("login"), 0u);
    }
}

TEST_F(StartupRoadTest, DecliningTheOptionalUpdateStoresTheSkipAcceptingDoesNot) {
    struct Case {
        Button button;
        bool skipStored;
    };
    const std::string skipKey = LocalData::skipVersionKey("2.0.0");
    for (const Case& c : {Case{Button::CLOSE, true}, Case{Button::OK, false}}) {
        SCOPED_TRACE(c.button);
        auto version = versionWith(false, true, {"https://store.example.invalid/lumenvale"});
        version.appVersion = "2.0.0";
        server.scenario().setVersion(version);
        shutDown();
        std::filesystem::remove(device / engine::KeyValueStore::kFileName);
        launch();
        ASSERT_TRUE(waitForDialog("There's a new version of the game. Do you want to update now?"));
        press(c.button);
        ASSERT_TRUE(reachWorldMap());
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey(skipKey) > 0, c.skipStored);
    }
}

TEST_F(StartupRoadTest, EmptyDownloadsSkipEveryPrompt) {
    for (const auto& downloads : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        server.scenario().setVersion(versionWith(true, true, downloads));
        launch();
        ASSERT_TRUE(reachWorldMap());
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("dialog:", 0), std::string::npos) << line;
    }
}

TEST_F(StartupRoadTest, NoAnsweringRootOffersRetryWhichProbesAgainAndQuit) {
    const std::string dead = "http://127.0.0.1:9/";
    auto version = versionWith(false, false, {});
    version.entrys = std::vector<std::string>{dead};
    server.scenario().setVersion(version);
    struct Probed {
        std::vector<std::string> roots;
        int seconds;
    };
    std::vector<Probed> probes;
    const ProbeWatch watch([&](const std::vector<std::string>& roots, int seconds) {
        probes.push_back({roots, seconds});
    });
    launch();
    ASSERT_TRUE(waitForDialog(AppLoading::noServerText));
    EXPECT_EQ(observer->describeDialog(openDialog()), "\"No servers are currently available\" [Retry | Quit]");

    // Retry probes the same roots again, so the dialog comes back.
    press(Button::RETRY);
    ASSERT_TRUE(stepUntil([&] {
        const auto status = statusLines();
        return std::count(status.begin(), status.end(), "\"Searching for an available server ...\"") == 2 &&
               std::count(status.begin(), status.end(), "\"No servers are currently available\"") == 2;
    }));
    ASSERT_TRUE(waitForDialog(AppLoading::noServerText));
    // The first probe waits long for a slow network; Retry asks the same roots with the short limit.
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].seconds, 30);
    EXPECT_EQ(probes[1].seconds, 10);
    EXPECT_EQ(probes[0].roots, std::vector<std::string>{dead});
    EXPECT_EQ(probes[1].roots, probes[0].roots);
    press(Button::QUIT_BUTTON);
    EXPECT_TRUE(stepUntil([&] { return ended(); }));
    EXPECT_EQ(server.journal().count("login"), 0u);
}

TEST_F(StartupRoadTest, BackKeyIsIgnoredUnderTheSpinnerAndTogglesTheQuitDialogOtherwise) {
    server.scenario().fail("version", 1, Fault::httpStatus(500));
    server.scenario().fail("version", 2, Fault::delayed(1500ms));
    server.scenario().fail("login", 1, Fault::delayed(1500ms));
    launch();
    ASSERT_TRUE(stepUntil([] { return ErrorDialog::_sharedInstance != nullptr && ErrorDialog::_sharedInstance->isSpinning(); }));
    engine::testing::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_FALSE(GeneralDialogManager::isQuitDialogShow());

    ASSERT_TRUE(stepUntil([&] { return !statusLines().empty() && statusLines().back() == "\"Logging In ...\""; }));
    ASSERT_FALSE(ErrorDialog::_sharedInstance->isSpinning());
    engine::testing::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_TRUE(GeneralDialogManager::isQuitDialogShow());
    engine::testing::stepSeconds(0.5);
    engine::testing::typeKey(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    ASSERT_TRUE(stepUntil([] { return !GeneralDialogManager::isQuitDialogShow(); }));
    EXPECT_TRUE(reachWorldMap());
}

TEST_F(StartupRoadTest, SecondWorldNotInstalledFallsBackToTheFirstBeforeTheLobbyLoads) {
    launch();
    ASSERT_TRUE(reachWorldMap());
    LocalData::getInstance().saveLastWorldID(10001);
    launch();
    ASSERT_TRUE(reachWorldMap());
    EXPECT_FALSE(GameManager::isRidedDownloaded);
    EXPECT_EQ(LocalData::getInstance().lastWorldId, 10000);
    EXPECT_EQ(MusicPlayer::m_backgroundMusicPath, "world/common/music/bg.mp3");
    EXPECT_EQ(std::count(LumenValeLoading::s_images565.begin(), LumenValeLoading::s_images565.end(),
                         "world/origin/map_bg_0.png"),
              1);
}

TEST_F(StartupRoadTest, WorldMapWaitsForTheSaleDownload) {
    ASSERT_TRUE(server.content().addPackage({"special-spring", "3"}, {{"sale_bg.png", "not really a picture"}}));
    server.scenario().fail("content/special-spring.zip", 1, Fault::delayed(800ms));
    launch();
    ASSERT_TRUE(stepUntil([&] {
        const auto status = statusLines();
        return !status.empty() && status.back().rfind("\"Updating:", 0) == 0;
    }));
    EXPECT_FALSE(observer->worldMapShown());
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(statusLines()[3], "\"Updating:0%\"");
    EXPECT_EQ(SourceManager::localSalesVersion.count("special-spring"), 1u);
    EXPECT_TRUE(std::filesystem::exists(SourceManager::saleFolder("special-spring") + "sale_bg.png"));
}

// The player logs in again from the retry dialog of a failed purchase upload while a sale package is
// on its way. The new road's sale step fetches the package only once the old download let go of it,
// ends with that download, and the old one reaches nothing.
TEST_F(StartupRoadTest, LogInAgainDuringASaleDownloadFetchesThePackageAfreshOnTheNewRoad) {
    const std::string package = "content/special-spring.zip";
    ASSERT_TRUE(server.content().addPackage({"special-spring", "3"}, {{"sale_bg.png", "spring"}}));
    server.scenario().hold(package, 1);
    server.scenario().hold(package, 2);
    server.scenario().fail("iap", 1, Fault::httpStatus(500));
    server.scenario().fail("iap", 2, Fault::httpStatus(500));
    server.scenario().hold("iap", 3);  // keeps the new start-up scene up after its sale step
    HeadlessStore(device / "store.txt").buy("coins_1");
    launch();
    ASSERT_TRUE(stepUntil([&] { return server.waitForTry(package, 1, 0ms) && openDialog() != nullptr; }));
    ASSERT_NE(openDialog()->getButton(Button::RELOGIN), nullptr);
    ASSERT_TRUE(openDialog()->getButton(Button::RELOGIN)->isVisible());
    press(Button::RELOGIN);
    lines.clear();

    ASSERT_TRUE(stepUntil([&] { return server.waitForTry(package, 2, 0ms); }));
    // The old download gave up its transfer before the new one asked for the package.
    EXPECT_FALSE(server.clientWaits(package, 1));
    EXPECT_TRUE(server.clientWaits(package, 2));
    // Its late answer reaches nothing; the new road's step ends with its own download.
    server.scenario().release(package);
    ASSERT_TRUE(stepUntil([&] { return startUpScene() != nullptr && startUpScene()->isSalesDone(); }));
    step();
    const auto status = statusLines();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "\"Updating Successfully\"");
    EXPECT_EQ(std::count_if(status.begin(), status.end(),
                            [](const std::string& line) { return line.rfind("\"Updating ", 0) == 0; }),
              1);
    server.scenario().release("iap");
    ASSERT_TRUE(reachWorldMap());
    ASSERT_TRUE(server.journal().waitForCount(package, 2, 10s));
    EXPECT_EQ(server.journal().count(package), 2u);
    EXPECT_EQ(SourceManager::localSalesVersion.at("special-spring").version, "3");
    // Unpacked whole, with no zip or partial file left beside it.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceManager::salesRoot)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(SourceManager::salesRoot).string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"special-spring/sale_bg.png", "special-spring/version.json"}));
    std::ifstream picture(SourceManager::saleFolder("special-spring") + "sale_bg.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(picture), {}), "spring");
    EXPECT_TRUE(store->unconsumed().empty());
}

TEST_F(StartupRoadTest, ReLoginRunsTheRoadAgainFromTheVersionCheck) {
    launch();
    ASSERT_TRUE(reachWorldMap());
    ASSERT_NE(TopPanel::peekInstance(), nullptr);
    const std::size_t lobbyImages = LumenValeLoading::s_images.size();
    lines.clear();
    GameManager::reLoginGame(false, false);
    EXPECT_EQ(UserData::placeId, -1);
    EXPECT_FALSE(GameManager::_placeType.has_value());
    EXPECT_FALSE(UserData::isLogin);
    step();
    ASSERT_EQ(observer->sceneName(), "AppLoading");
    // One frame after the start-up scene starts, the old top bar and fly layer are gone.
    step();
    step();
    EXPECT_EQ(TopPanel::peekInstance(), nullptr);
    EXPECT_EQ(AllFlyingManager::peekInstance(), nullptr);
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(server.journal().count("version"), 2u);
    EXPECT_EQ(server.journal().count("login"), 2u);
    EXPECT_EQ(UserData::placeId, 0);
    // The second start-up lists the lobby's art once, as the first did.
    EXPECT_EQ(LumenValeLoading::s_images.size(), lobbyImages);
}

TEST_F(StartupRoadTest, FriendListIsAskedForAfterTheLoginOnlyWhenWantedAndSignedIn) {
    struct Case {
        bool wanted;
        bool signedIn;
        std::size_t asked;
    };
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << ", signed in " << c.signedIn);
        GameManager::getFriendsAgain = c.wanted;
        FacebookManager::isFacebookLogon = c.signedIn;
        launch();
        ASSERT_TRUE(reachWorldMap());
        EXPECT_EQ(hostCallsOf("ff"), c.asked);
        EXPECT_FALSE(GameManager::getFriendsAgain);
        EXPECT_EQ(FacebookManager::isFacebookLogon, c.signedIn);
    }
}

TEST_F(StartupRoadTest, ReLoginSignsOutOfEachNetworkItIsAskedToBeforeTheRoadRunsAgain) {
    struct Case {
        bool facebook;
        bool googlePlus;
    };
    launch();
    ASSERT_TRUE(reachWorldMap());
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "facebook " << c.facebook << ", google+ " << c.googlePlus);
        FacebookManager::isFacebookLogon = true;
        GooglePlusManager::isLogin = true;
        engine::JniHelper::headlessHost()->takeCalls();
        // The sign-outs come after the player's data is reset and before the place is forgotten.
        std::vector<std::string> heard;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto onSignOut = [&](const std::string& name) {
            return [&heard, name](engine::EventCustom*) {
                EXPECT_FALSE(UserData::isLogin);
                EXPECT_EQ(UserData::placeId, 0);
                heard.push_back(name);
            };
        };
        auto* fb = dispatcher->addCustomEventListener(FacebookManager::logOutEvent, onSignOut("facebook"));
        auto* gp = dispatcher->addCustomEventListener(GooglePlusManager::logOutEvent, onSignOut("google+"));
        GameManager::reLoginGame(c.facebook, c.googlePlus);
        dispatcher->removeEventListener(fb);
        dispatcher->removeEventListener(gp);

        EXPECT_EQ(hostCallsOf("flo"), c.facebook ? 1u : 0u);
        EXPECT_EQ(hostCallsOf("gplo"), c.googlePlus ? 1u : 0u);
        EXPECT_EQ(FacebookManager::isFacebookLogon, !c.facebook);
        EXPECT_EQ(GooglePlusManager::isLogin, !c.googlePlus);
        std::vector<std::string> expected;
        if (c.facebook) expected.push_back("facebook");
        if (c.googlePlus) expected.push_back("google+");
        EXPECT_EQ(heard, expected);
        ASSERT_TRUE(reachWorldMap());
    }
}

}  // namespace
