// The start-up road against the local test server: launch, version check, probe, login, purchase
// upload, world map; its branches and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/audio/MusicPlayer.h"
#include "core/fly/AllFlyingManager.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/startup/AppLoading.h"
#include "lobby/BaseLumenvaleView.h"
#include "lobby/LumenValeLoading.h"
#include "net/ErrorDialog.h"
#include "net/download/SourceManager.h"
#include "tests/app/support/RoadFixture.h"

namespace {

using namespace std::chrono_literals;
using testserver::Fault;
using Button = GeneralDialog::Button;

class StartupRoadTest : public lvtest::RoadFixture {};

TEST_F(StartupRoadTest, RoadShowsTheStatusTextsInOrderAndOpensTheWorldMap) {
    const int resets = BaseLumenvaleView::resetCount;
    launch();
    ASSERT_TRUE(reachWorldMap());

    EXPECT_EQ(statusLines(), (std::vector<std::string>{"\"Checking version ...\"", "\"Searching for an available server ...\"",
                                                       "\"Logging In ...\"", "\"\""}));
    EXPECT_EQ(UserData::placeId, 0);
    EXPECT_EQ(GameManager::_placeType, GameManager::PlaceKind::LUMENVALE);
    EXPECT_TRUE(UserData::isLogin);
    EXPECT_EQ(BaseLumenvaleView::resetCount, resets + 1);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(Payment::onlineTimeKey, Payment::getInstance()));
    // "version" goes to the built-in root, everything after it to the root the probe found.
    EXPECT_EQ(server.journal().count("version"), 1u);
    EXPECT_EQ(server.journal().count("login"), 1u);
    EXPECT_EQ(NetworkHelper::Impl->root(), server.root());
    EXPECT_EQ(NetworkHelper::BgClient->root(), server.root());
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

}  // namespace
