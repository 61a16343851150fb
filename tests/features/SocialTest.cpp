// The social sign-outs on the engine thread alone: the host call each one makes, the identity and
// friend ranking they drop, and the event each one raises; and the screenshot a celebration shares.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/topbar/AccountLinker.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/StaticAutoRelease.h"
#include "features/social/FacebookFriendManager.h"
#include "features/social/FacebookManager.h"
#include "features/social/GooglePlusManager.h"
#include "net/NetworkData.h"
#include "net/download/SourceManager.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/host/JniHelper.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using com::brightharbor::lumenvale::dao::thrift::FriendInfo;
using com::brightharbor::lumenvale::dao::thrift::TakeFriendsResponse;

constexpr const char* kHostClass = "com/brightharbor/lumenvale/j";

// Sets just the four fields these tests rely on; the rest of the record keeps its defaults.
FriendInfo friendAt(const std::string& id, int level, int node, bool online) {
    FriendInfo info;
    info.bindID = id;
    info.level = level;
    info.currentNodeID = node;
    info.isOnline = online;
    return info;
}

class SocialTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::JniHelper::headlessHost()->clear();
        // The host record is cleared first, and the sign-out tests then expect exactly one call in
        // it. Anything added to this sign-in must therefore make no host call.
        signInToBoth();
    }
    void TearDown() override {
        // These flags and the cached reply are static and would carry over into the next test.
        FacebookManager::isFacebookLogon = false;
        GooglePlusManager::isLogin = false;
        NetworkData::friendsResponse.reset();
        StaticAutoRelease::purge();
        SceneFixture::TearDown();
    }

    // Both networks signed in, and a Facebook ranking of two friends on two mission nodes.
    static void signInToBoth() {
        // The state is written straight into the statics instead of going through a log-on, so no
        // host or network is involved.
        FacebookManager::isFacebookLogon = true;
        FacebookManager::userId = "fb-me";
        FacebookManager::userName = "Me On Facebook";
        // The ids match those in the reply below, so names and levels describe the same two
        // friends.
        FacebookManager::friendsInfo = R"([{"id":"f1","name":"One"},{"id":"f2","name":"Two"}])";
        GooglePlusManager::isLogin = true;
        GooglePlusManager::userId = "gp-me";
        GooglePlusManager::userName = "Me On Google";
        auto reply = boost::make_shared<TakeFriendsResponse>();
        // f1 is online at node 3 and f2 offline at node 5, which gives the online list and the
        // two-node map that the Facebook test checks first.
        reply->friendList = {friendAt("f1", 12, 3, true), friendAt("f2", 7, 5, false)};
        // The reply has to be stored before the callback runs: the callback is passed a null
        // pointer, so the ranking can come from nowhere but the stored state.
        NetworkData::friendsResponse = reply;
        FacebookFriendManager::getInstance()->friendRankCallBack(0, nullptr);
    }

    // How often each sign-out event was heard while `action` ran.
    struct Heard {
        // Both events are counted, so a test can also show that the other network's event stayed
        // silent.
        int facebook = 0;
        int googlePlus = 0;
    };
    // Runs the action between adding and removing two listeners. Events must be raised while the
    // action runs; one raised in a later frame goes uncounted.
    static Heard listenWhile(const std::function<void()>& action) {
        Heard heard;
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto* fb = dispatcher->addCustomEventListener(FacebookManager::logOutEvent, [&](engine::EventCustom*) {
            ++heard.facebook;
            // Listeners see the signed-out state when they hear it.
            EXPECT_FALSE(FacebookManager::isFacebookLogon);
        });
        auto* gp = dispatcher->addCustomEventListener(GooglePlusManager::logOutEvent, [&](engine::EventCustom*) {
            ++heard.googlePlus;
            EXPECT_FALSE(GooglePlusManager::isLogin);
        });
        action();
        // The listeners hold a reference to the local `heard`, so they must be removed before this
        // function returns.
        dispatcher->removeEventListener(fb);
        dispatcher->removeEventListener(gp);
        return heard;
    }

    // The host's record of the one call made: the method, without arguments, returning nothing.
    static std::vector<std::string> hostMethodsCalled() {
        // Returns the method names in call order. Comparing the result with a one-element list
        // therefore also proves that no other host call was made.
        std::vector<std::string> out;
        for (const auto& record : engine::JniHelper::headlessHost()->calls()) {
            EXPECT_EQ(record.call.className, kHostClass);
            EXPECT_EQ(record.call.signature, "()V");
            EXPECT_TRUE(record.call.arguments.empty());
            out.push_back(record.call.method);
        }
        return out;
    }
};

TEST_F(SocialTest, FacebookSignOutTellsTheHostDropsIdentityAndRankingAndAnnouncesIt) {
    auto* friends = FacebookFriendManager::getInstance();
    // These checks establish that there is a ranking to lose; without them the empty lists after
    // the sign-out would prove nothing. f2 is missing from the online list because it was set up
    // as offline.
    ASSERT_TRUE(friends->isReady());
    ASSERT_EQ(friends->getOnlineList(), (std::vector<std::string>{"0", "f1"}));
    ASSERT_EQ(friends->getNodeMap().size(), 2u);

    const Heard heard = listenWhile(FacebookManager::Logout);

    EXPECT_EQ(hostMethodsCalled(), (std::vector<std::string>{"flo"}));
    EXPECT_EQ(heard.facebook, 1);
    EXPECT_EQ(heard.googlePlus, 0);
    EXPECT_FALSE(FacebookManager::isFacebookLogon);
    EXPECT_EQ(FacebookManager::userId, "");
    EXPECT_EQ(FacebookManager::userName, "");
    EXPECT_EQ(FacebookManager::friendsInfo, "");
    EXPECT_FALSE(friends->isReady());
    // The time stamp goes back to zero along with the lists, so no trace of the old ranking's age
    // remains.
    EXPECT_EQ(friends->getTimeStamp(), 0);
    EXPECT_TRUE(friends->getOnlineList().empty());
    EXPECT_TRUE(friends->getOfflineList().empty());
    EXPECT_TRUE(friends->getNodeMap().empty());
    EXPECT_EQ(friends->getFriendInfo("f1")->id, "0");  // forgotten: the fallback answers
    // The other network stays signed in.
    EXPECT_TRUE(GooglePlusManager::isLogin);
    EXPECT_EQ(GooglePlusManager::userId, "gp-me");
}

TEST_F(SocialTest, GooglePlusSignOutTellsTheHostDropsIdentityAndAnnouncesIt) {
    const Heard heard = listenWhile(GooglePlusManager::logout);

    EXPECT_EQ(hostMethodsCalled(), (std::vector<std::string>{"gplo"}));
    EXPECT_EQ(heard.googlePlus, 1);
    EXPECT_EQ(heard.facebook, 0);
    EXPECT_FALSE(GooglePlusManager::isLogin);
    EXPECT_EQ(GooglePlusManager::userId, "");
    EXPECT_EQ(GooglePlusManager::userName, "");
    EXPECT_TRUE(FacebookManager::isFacebookLogon);
    EXPECT_EQ(FacebookManager::userId, "fb-me");
    // The friend ranking belongs to Facebook, so a Google sign-out must leave it ready.
    EXPECT_TRUE(FacebookFriendManager::getInstance()->isReady());
}

// A celebration's share: the screen is captured into the download tree's "facebook/" folder at the
// next frame, then shared signed in, or after a log-on signed out; a failed capture shares nothing.
class ScreenshotShareTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // The shared root and both services are saved before they are replaced below, so that
        // TearDown can put them back.
        rootBefore = SourceManager::facebookRoot;
        logonBefore = AccountLinker::services.logon;
        identityBefore = AccountLinker::services.identity;
        // The closing slash matters: the picture's file name is appended directly to this root.
        SourceManager::facebookRoot = downloads.path() + "facebook/";
        // The capture needs an existing folder; the failing case below relies on one that was
        // never created.
        std::filesystem::create_directories(SourceManager::facebookRoot);
        // Notes which network was asked for and drops the completion callback, so a log-on
        // requested here never finishes.
        AccountLinker::services.logon = [this](bool facebook, std::function<void()>) { logons.push_back(facebook); };
        AccountLinker::services.identity = [](bool) { return AccountLinker::Identity{}; };
        // Clears again after the base SetUp, so shares() sees nothing but the test's own calls.
        engine::JniHelper::headlessHost()->clear();
    }
    void TearDown() override {
        AccountLinker::services.logon = logonBefore;
        AccountLinker::services.identity = identityBefore;
        SourceManager::facebookRoot = rootBefore;
        TopPanel::destroyInstance();
        SocialTest::TearDown();
    }
    // Picks out the share calls by method name, so other host calls do not disturb the count.
    static std::vector<engine::HeadlessJavaHost::Record> shares() {
        return engine::JniHelper::headlessHost()->callsOf(kHostClass, "fs");
    }

    lvtest::ScratchFolder downloads;
    std::string rootBefore;
    std::function<void(bool, std::function<void()>)> logonBefore;
    std::function<AccountLinker::Identity(bool)> identityBefore;
    std::vector<bool> logons;
};

TEST_F(ScreenshotShareTest, SignedInTheCapturedPictureIsSharedWithTheText) {
    FacebookManager::captureScreenAndShare("Megawin");
    EXPECT_TRUE(shares().empty()) << "the capture waits for the next frame";
    engine::testing::stepFrames(1);
    const auto calls = shares();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].call.signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_EQ(calls[0].call.arguments.size(), 2u);
    const std::string path = std::get<std::string>(calls[0].call.arguments[0]);
    // The prefix test fixes the folder and the "Megawin_" start and leaves the rest of the name
    // open, apart from the ending checked next.
    EXPECT_EQ(path.rfind(SourceManager::facebookRoot + "Megawin_", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::get<std::string>(calls[0].call.arguments[1]), "Megawin");
    // Already signed in, so sharing must not ask for a log-on.
    EXPECT_TRUE(logons.empty());
}

TEST_F(ScreenshotShareTest, SignedOutTheShareWaitsForALogOnAndAFailedCaptureSharesNothing) {
    FacebookManager::isFacebookLogon = false;
    FacebookManager::captureScreenAndShare("Jackpot");
    engine::testing::stepFrames(1);
    // The capture frame has passed, yet nothing is shared, because the recorded log-on never
    // completes.
    EXPECT_TRUE(shares().empty());
    EXPECT_EQ(logons, std::vector<bool>{true}) << "a Facebook log-on";

    // Signed in again, so a missing share can be put down to the failed capture alone.
    FacebookManager::isFacebookLogon = true;
    SourceManager::facebookRoot = downloads.path() + "missing/folder/";
    FacebookManager::captureScreenAndShare("Fruit");
    engine::testing::stepFrames(1);
    EXPECT_TRUE(shares().empty());
    // Still the one request from the first half: a failed capture does not ask for a log-on
    // either.
    EXPECT_EQ(logons.size(), 1u);
}

}  // namespace
