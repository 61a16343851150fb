// Store purchases on the road: a purchase the store still holds at launch is uploaded during the
// start-up, the world map waits for it, and no outcome short of a credit or a refusal consumes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/fly/AllFlyingManager.h"
#include "core/loading/ILoading.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "net/dao/lumenvale_types.h"
#include "platform/scene/Scene.h"
#include "tests/app/support/RoadFixture.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using namespace std::chrono_literals;
using testserver::Fault;

constexpr const char* kMain = "com/brightharbor/lumenvale/j";

class PurchaseRoadTest : public lvtest::RoadFixture {
protected:
    // A purchase the player made in an earlier run that the game never credited.
    void buyBeforeLaunch(const std::string& product) { HeadlessStore(device / "store.txt").buy(product); }

    std::size_t consumeCalls() const { return engine::JniHelper::headlessHost()->callsOf(kMain, "pcp").size(); }

    static dao::BuyResponse verifiedNotCredited() {
        dao::BuyResponse r;
        r.__set_succeed(false);
        r.__set_verify(true);
        r.__set_hasUsed(false);
        return r;
    }

    // The last upload's header carries the session of the log-in now in memory.
    bool lastUploadIsOfThisSession() {
        const auto uploads = server.journal().entries("iap");
        return !uploads.empty() && uploads.back().header && uploads.back().header->token == UserData::sessionToken;
    }
    // Waits for the retry dialog that a failed request opens, with its Retry and log-in-again buttons.
    bool waitForRetryDialog() {
        auto shows = [](GeneralDialog* dialog, GeneralDialog::Button button) {
            return dialog->getButton(button) != nullptr && dialog->getButton(button)->isVisible();
        };
        return stepUntil([&] {
            GeneralDialog* dialog = openDialog();
            return dialog != nullptr && shows(dialog, GeneralDialog::RETRY) && shows(dialog, GeneralDialog::RELOGIN);
        });
    }
    void logInAgainFromTheRetryDialog() {
        ASSERT_TRUE(waitForRetryDialog());
        press(GeneralDialog::RELOGIN);
    }
    std::ptrdiff_t dialogsShown() const {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("dialog:", 0) == 0; });
    }

    const ILoading* startUpScene() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene == nullptr ? nullptr : dynamic_cast<const ILoading*>(scene->getChildByName("AppLoading"));
    }
};

TEST_F(PurchaseRoadTest, PurchaseLeftPendingIsUploadedOnceAndCreditedWithoutADialog) {
    buyBeforeLaunch("coins_1");
    launch();
    ASSERT_TRUE(reachWorldMap());

    EXPECT_EQ(server.journal().count("iap"), 1u);
    EXPECT_TRUE(store->unconsumed().empty());
    EXPECT_EQ(consumeCalls(), 1u);
    EXPECT_EQ(UserData::gold, NetworkData::buyResponse->currGold);
    EXPECT_GT(NetworkData::buyResponse->buyGold, 0);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("dialog:", 0), std::string::npos) << line;

    // Consumed for good: the next launch has nothing to upload.
    launch();
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(server.journal().count("iap"), 1u);
    EXPECT_TRUE(store->unconsumed().empty());
}

TEST_F(PurchaseRoadTest, AStoreSetUpAgainRepeatsNoOrderTheServerHasSeen) {
    buyBeforeLaunch("coins_1");
    launch();
    ASSERT_TRUE(reachWorldMap());
    ASSERT_TRUE(NetworkData::buyResponse->succeed);

    // The device's store starts again from nothing; the account stays the same.
    shutDown();
    store.reset();
    std::filesystem::remove(device / "store.txt");
    buyBeforeLaunch("coins_1");
    launch();
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(server.journal().count("iap"), 2u);
    EXPECT_TRUE(NetworkData::buyResponse->succeed);
    EXPECT_FALSE(NetworkData::buyResponse->hasUsed);
}

TEST_F(PurchaseRoadTest, UploadVerifiedButNotCreditedKeepsThePurchaseForTheNextRun) {
    buyBeforeLaunch("coins_2");
    server.scenario().reply("iap", 1, verifiedNotCredited());
    launch();
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(server.journal().count("iap"), 1u);
    EXPECT_EQ(store->unconsumed().size(), 1u);
    EXPECT_EQ(consumeCalls(), 0u);

    // The next launch: the store delivers it again and the server credits it this time.
    launch();
    ASSERT_TRUE(reachWorldMap());
    EXPECT_EQ(server.journal().count("iap"), 2u);
    EXPECT_TRUE(store->unconsumed().empty());
    EXPECT_TRUE(NetworkData::buyResponse->succeed);
}

TEST_F(PurchaseRoadTest, WorldMapWaitsForTheLastPendingUpload) {
    buyBeforeLaunch("coins_1");
    buyBeforeLaunch("coins_3");
    server.scenario().fail("iap", 2, Fault::delayed(1200ms));
    launch();
    ASSERT_TRUE(stepUntil([&] {
        const ILoading* loading = startUpScene();
        return loading != nullptr && loading->isResourcesLoaded() && server.journal().count("iap") == 2;
    }));
    EXPECT_FALSE(observer->worldMapShown());
    EXPECT_FALSE(startUpScene()->isNetworkFinished());
    ASSERT_TRUE(reachWorldMap());
    EXPECT_TRUE(store->unconsumed().empty());
    EXPECT_EQ(consumeCalls(), 2u);
}

// A failed upload never reaches the purchase service: it waits in the handler's retry dialog, with
// nothing consumed and no message of its own, until Retry sends the same purchase again.
TEST_F(PurchaseRoadTest, FailedUploadWaitsInTheRetryDialogUntilRetrySendsItAgain) {
    for (const bool boughtOnTheMap : {false, true}) {
        SCOPED_TRACE(boughtOnTheMap ? "bought on the map" : "left pending from an earlier run");
        shutDown();
        store.reset();
        std::filesystem::remove(device / "store.txt");
        server.scenario().clear();
        // The server numbers the tries of the whole test.
        const int before = static_cast<int>(server.journal().count("iap"));
        server.scenario().fail("iap", before + 1, Fault::httpStatus(500));
        server.scenario().fail("iap", before + 2, Fault::httpStatus(500));
        bool paid = false;
        if (boughtOnTheMap) {
            launch();
            ASSERT_TRUE(reachWorldMap());
            Payment::getInstance()->pay("coins_1", [&paid] { paid = true; });
        } else {
            buyBeforeLaunch("coins_1");
            launch();
        }
        ASSERT_TRUE(waitForRetryDialog());
        engine::testing::stepSeconds(3.0);
        EXPECT_NE(openDialog()->getText(), Payment::failedText);
        EXPECT_EQ(server.journal().count("iap"), before + 2u);
        EXPECT_EQ(consumeCalls(), 0u);
        EXPECT_EQ(Payment::getInstance()->pendingItems().size(), 1u);
        if (!boughtOnTheMap) {
            // The start-up waits for it.
            ASSERT_NE(startUpScene(), nullptr);
            EXPECT_FALSE(startUpScene()->isNetworkFinished());
        }

        press(GeneralDialog::RETRY);
        if (!boughtOnTheMap) {
            ASSERT_TRUE(reachWorldMap());
        }
        ASSERT_TRUE(stepUntil([&] { return consumeCalls() == 1; }));
        EXPECT_EQ(server.journal().count("iap"), before + 3u);
        EXPECT_TRUE(store->unconsumed().empty());
        EXPECT_TRUE(NetworkData::buyResponse->succeed);
        EXPECT_EQ(paid, boughtOnTheMap);
        EXPECT_TRUE(Payment::getInstance()->pendingItems().empty());
    }
}

// A re-login abandons the upload on its way, from the retry dialog of its failure or while it is in
// transfer; the new road uploads the purchase again, as one left from before the log-in.
TEST_F(PurchaseRoadTest, ReLoginDuringAnUploadUploadsThePurchaseOnTheNewRoad) {
    enum class When { RetryDialog, InTransfer };
    struct Case {
        const char* what;
        When when;
        bool boughtOnTheMap;  // else left pending from an earlier run
        std::size_t uploads;  // "iap" requests in all
    };
    const Case cases[] = {
        {"pending, log in again after it failed", When::RetryDialog, false, 3},
        {"bought on the map, log in again after it failed", When::RetryDialog, true, 3},
        {"pending, re-login while it is in transfer", When::InTransfer, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shutDown();
        store.reset();
        std::filesystem::remove(device / "store.txt");
        server.scenario().clear();
        // The server numbers the tries of the whole test.
        const int before = static_cast<int>(server.journal().count("iap"));
        if (c.when == When::RetryDialog) {
            // Both tries fail; the second failure opens the retry dialog.
            server.scenario().fail("iap", before + 1, Fault::httpStatus(500));
            server.scenario().fail("iap", before + 2, Fault::httpStatus(500));
        } else {
            // Held until the new road waits behind it; the server never credits it.
            server.scenario().hold("iap", before + 1);
            server.scenario().fail("iap", before + 1, Fault::httpStatus(500));
        }
        bool paid = false;
        if (c.boughtOnTheMap) {
            launch();
            ASSERT_TRUE(reachWorldMap());
            Payment::getInstance()->pay("coins_1", [&paid] { paid = true; });
        } else {
            buyBeforeLaunch("coins_1");
            launch();
        }
        if (c.when == When::RetryDialog) {
            logInAgainFromTheRetryDialog();
        } else {
            ASSERT_TRUE(stepUntil([&] { return server.waitForTry("iap", before + 1, 0ms); }));
            GameManager::reLoginGame(false, false);
            step();
            server.scenario().release("iap");
        }
        const std::ptrdiff_t dialogsBefore = dialogsShown();
        ASSERT_TRUE(stepUntil([&] { return observer->sceneName() == "AppLoading"; }));
        ASSERT_TRUE(reachWorldMap());
        ASSERT_TRUE(stepUntil([&] { return NetworkHelper::Impl->count_url("iap") == 0; }));

        EXPECT_EQ(server.journal().count("iap"), before + c.uploads);
        EXPECT_TRUE(lastUploadIsOfThisSession());
        EXPECT_TRUE(store->unconsumed().empty());
        EXPECT_EQ(consumeCalls(), 1u);
        ASSERT_TRUE(NetworkData::buyResponse->succeed);
        EXPECT_EQ(UserData::gold, NetworkData::buyResponse->currGold);
        // Uploaded as a purchase from before the log-in: no dialog, and the old screen's callback stays.
        EXPECT_FALSE(paid);
        EXPECT_EQ(dialogsShown(), dialogsBefore);
        EXPECT_TRUE(Payment::getInstance()->pendingItems().empty());
    }
}

TEST_F(PurchaseRoadTest, TopBarIsBuiltWhileTheUploadIsUnderWayAndShowsTheCreditedBalance) {
    buyBeforeLaunch("coins_1");
    server.scenario().hold("iap", 1);
    launch();
    ASSERT_TRUE(stepUntil([] { return TopPanel::peekInstance() != nullptr; }));
    TopPanel* built = TopPanel::peekInstance();
    ASSERT_NE(startUpScene(), nullptr);
    EXPECT_FALSE(startUpScene()->isNetworkFinished());
    EXPECT_NE(AllFlyingManager::peekInstance(), nullptr);
    server.scenario().release("iap");
    ASSERT_TRUE(reachWorldMap());
    // The same bar, brought up to the balance the upload credited.
    EXPECT_EQ(TopPanel::peekInstance(), built);
    ASSERT_TRUE(NetworkData::buyResponse->succeed);
    EXPECT_EQ(built->getGoldShown(), NetworkData::buyResponse->currGold);
    EXPECT_EQ(built->getDiamondShown(), NetworkData::buyResponse->currDiamond);
}

TEST_F(PurchaseRoadTest, PurchaseWhileLoggedInConsumesOnlyWhatTheServerCreditedOrRefused) {
    struct Case {
        const char* what;
        std::optional<dao::BuyResponse> reply;  // none: the server's own answer
        const char* dialog;                     // null: the success dialog
        bool consumed;
        bool paid;
    };
    dao::BuyResponse invalid;
    invalid.__set_verify(false);
    dao::BuyResponse used;
    used.__set_verify(true);
    used.__set_hasUsed(true);
    const Case cases[] = {
        {"credited", std::nullopt, nullptr, true, true},
        {"invalid", invalid, Payment::invalidText, true, false},
        {"already used", used, Payment::usedText, true, false},
        {"verified, not credited", verifiedNotCredited(), Payment::failedText, false, false},
    };
    launch();
    ASSERT_TRUE(reachWorldMap());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.scenario().clear();
        if (c.reply) server.scenario().reply("iap", 0, *c.reply);
        const std::size_t before = consumeCalls();
        const std::size_t uploads = server.journal().count("iap");
        bool paid = false;
        Payment::getInstance()->pay("coins_1", [&paid] { paid = true; });
        ASSERT_TRUE(stepUntil([&] { return server.journal().count("iap") == uploads + 1 && !Payment::getInstance()->isPaying(); }));
        ASSERT_TRUE(stepUntil([&] { return NetworkHelper::Impl->count_url("iap") == 0; }));
        step();
        if (c.dialog != nullptr) {
            EXPECT_TRUE(waitForDialog(c.dialog));
        }
        EXPECT_EQ(consumeCalls() - before, c.consumed ? 1u : 0u);
        EXPECT_EQ(paid, c.paid);
        GeneralDialogManager::updateDialog();
    }
    EXPECT_EQ(store->unconsumed().size(), 1u);
}

}  // namespace
