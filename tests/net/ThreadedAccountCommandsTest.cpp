// The account commands against the local test server: the real handlers on the real connections.
#include <gtest/gtest.h>

#include <optional>

#include "core/data/LocalData.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/host/AndroidControl.h"
#include "machine/catalog/SceneType.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/dao/lumenvale_types.h"
#include "net/download/AppVersion.h"
#include "net/download/SceneDownloadFeedback.h"
#include "net/download/SourceManager.h"
#include "net/download/UIChangeFeedback.h"
#include "net/handlers/CheckVersionHandler.h"
#include "net/handlers/CodeGiftHandler.h"
#include "net/handlers/FeedbackHandler.h"
#include "net/handlers/IAPHandler.h"
#include "net/handlers/LoginHandler.h"
#include "net/handlers/RegisterHandler.h"
#include "net/handlers/ShareHandler.h"
#include "net/handlers/TakeFriendsHandler.h"
#include "platform/files/FileUtils.h"
#include "platform/scene/MenuItem.h"
#include "testserver/TestServer.h"
#include "tests/net/support/EngineStep.h"
#include "tests/net/support/CommandServerTest.h"
#include "tests/net/support/RetryDialog.h"
#include "tests/net/support/ServerLink.h"
#include "tests/platform/ScratchFolder.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using namespace std::chrono_literals;
using testserver::Fault;
using Request = boost::shared_ptr<net::Protocol>;
using nettest::retryDialog;
using nettest::secondButton;

// Adds a fixed app identity and a synchronous way to run one command to the server fixture. The
// tests work on process-wide state such as UserData, NetworkData and the two connections, so what
// one case sets is still there for the next.
class AccountCommandsTest : public nettest::CommandServerTest {
protected:
    void SetUp() override {
        CommandServerTest::SetUp();
        AndroidControl::packageName = "com.brightharbor.lumenvale";
        AndroidControl::versionName = "1.4.2";
        // Comes after the base set-up, so LocalData takes over the uuid that UserData holds by
        // then.
        LocalData::getInstance().uuid = UserData::uuid;
    }

    // Sends and steps until the callback came or the request is over on its connection.
    std::optional<int> run(const std::function<Request(net::Protocol::Callback)>& send, void** data = nullptr) {
        // Stays empty when the request ends without a callback, which is how a failed command
        // shows. That keeps a failure apart from a callback with status 0.
        std::optional<int> status;
        Request request = send([&status, data](int s, void* d) {
            status = s;
            if (data != nullptr) *data = d;
        });
        EXPECT_TRUE(nettest::stepUntil([&] {
            // Waiting for the callback alone would run into the time limit on each failing
            // command. The second condition ends the wait once no request for this path is left on
            // the connection, and the handler is tested first because it may not be set.
            return status.has_value() || (request->handler && request->handler->connection()->count_url(request->urlPath) == 0);
        }));
        return status;
    }

    // A fatal assertion ends just this helper, not the test that called it; the caller goes on
    // after a failed login.
    void login() {
        ASSERT_EQ(run([](auto cb) { return LoginHandler::send(cb, nullptr); }), 0);
    }
};

TEST_F(AccountCommandsTest, VersionCheckSucceedsOnlyForAReadableReplyWithStatusOne) {
    struct Case {
        const char* what;
        testserver::VersionOptions options;
        std::optional<std::string> replyText;
        bool succeeds;
    };
    // none keeps the default options: no update, but a reply that still counts as a success.
    testserver::VersionOptions forced, optional, none, refused;
    forced.forceUpdate = true;
    forced.appVersion = "2.0.0";
    optional.hasUpdate = true;
    refused.status = 0;
    // A success means that the check was answered, not that an update exists. The last row is
    // valid JSON but still fails, since a missing status reads as 0.
    const Case cases[] = {
        {"forced update", forced, std::nullopt, true},
        {"optional update", optional, std::nullopt, true},
        {"no update", none, std::nullopt, true},
        {"status 0", refused, std::nullopt, false},
        {"not JSON", none, "<html>busy</html>", false},
        {"an empty object", none, "{}", false},
    };
    // The records are set directly, without files on disk, so that the request body checked at the
    // end of each round has one scene and one sale to report.
    SourceManager::localScenesVersion = {{5, ResVersion{"scene-5", "3", false, false, {}}}};
    SourceManager::localSalesVersion = {{"daily-1", ResVersion{"daily-1", "2", false, false, {}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dialog left over from the round before would be taken for this one's.
        GeneralDialogManager::updateDialog();
        server.scenario().clear();
        server.scenario().setVersion(c.options);
        // Sends the text as the raw reply in place of the one built from the options, to get
        // replies that are no proper version record.
        if (c.replyText) server.scenario().replyBytes("version", 0, *c.replyText);

        EXPECT_EQ(run([](auto cb) { return CheckVersionHandler::send(cb, nullptr); }).has_value(), c.succeeds);
        // Bound after run(), so that it refers to whatever object the slot holds once the reply
        // was handled.
        const AppVersion& reply = *NetworkData::appVersion;
        if (c.succeeds) {
            EXPECT_EQ(retryDialog(), nullptr);
            EXPECT_EQ(reply.forceUpdate, c.options.forceUpdate);
            EXPECT_EQ(reply.hasUpdate, c.options.hasUpdate);
            EXPECT_EQ(reply.appVersion, c.options.appVersion);
            EXPECT_EQ(reply.entrys, std::vector<std::string>{server.root()});
        } else {
            ASSERT_NE(retryDialog(), nullptr);
            EXPECT_EQ(retryDialog()->getText(), CheckVersionHandler::maintenanceText);
            EXPECT_EQ(secondButton(), GeneralDialog::QUIT_BUTTON);
        }
        // The request is the JSON record alone, no header.
        EXPECT_EQ(server.journal().last("version")->body,
                  "{\"packageName\":\"com.brightharbor.lumenvale\",\"appVersion\":\"1.4.2\",\"resources\":["
                  "{\"name\":\"scene-5\",\"version\":\"3\"},{\"name\":\"daily-1\",\"version\":\"2\"}]}");
    }
    // These maps are static and would otherwise show up in the version requests of later tests.
    SourceManager::localScenesVersion.clear();
    SourceManager::localSalesVersion.clear();
}

// Builds a login reply with a different value in nearly each field, so that a mix-up of two fields
// shows. The parameters are the settings the tests vary; the account, the bets and the VIP data
// stay the same.
dao::LogonResponse logonReply(int connect, int read, int idle, int probes, double refresh) {
    dao::LogonResponse reply;
    reply.__set_uid((7ll << 32) | 4242);  // only the low 32 bits are the user id
    reply.__set_level(9);
    reply.__set_gold(12345);
    reply.__set_diamond(17);
    reply.__set_experience(99);
    reply.__set_levelCulcTypeId(1);
    reply.__set_connectTimeOut(connect);
    reply.__set_readTimeOut(read);
    reply.__set_keepAliveIdleTime(idle);
    reply.__set_keepAliveProbesTime(probes);
    reply.__set_lumenValeRefreshTime(refresh);
    // Twice the other time, so the two refresh times cannot be swapped unnoticed.
    reply.__set_gameSceneRefreshTime(refresh * 2);
    reply.__set_betValues({100, 200, 500, 1000});
    // Runs parallel to the bet values. At level 9 the entries 1, 3 and 5 are reached and 20 is
    // not, so the highest usable bet has index 2.
    reply.__set_betUnlockLeves({1, 3, 5, 20});
    dao::VipInfo level0, level1;
    level1.vipPoints = 50;
    level1.extraExperience = 20;
    // The position in this list is the VIP level: the extra experience of 20 belongs to level 1.
    reply.__set_allVips({level0, level1});
    dao::VipInfo mine;
    mine.vipLevel = 1;
    // Differs from the 50 in the table row, so a test can tell the player's own points from the
    // row's.
    mine.vipPoints = 60;
    reply.__set_vipInfo(mine);
    dao::ShopItem offer;
    offer.productName = "special-1";
    reply.__set_specialOfferList({offer});
    return reply;
}

TEST_F(AccountCommandsTest, LoginFillsTheAccountTheVipTableTheCacheAndTheConnections) {
    struct Case {
        const char* what;
        int connect, read, idle, probes;
        double refresh;
        // What the connections hold afterwards.
        int wantConnect, wantRead;
        // Keep-alive needs both the idle and the probes time above 0: 11 with 0 gives false, 5
        // with 5 gives true.
        bool wantKeepAlive;
        float wantRefresh;
    };
    // The order of the rows matters. The connections keep their settings from login to login, so
    // the last two rows expect the 8, 10 and 6.0 that the second row brought.
    const Case cases[] = {
        {"server settings", 7, 9, 11, 3, 4.5, 7, 9, true, 4.5f},
        {"no keep-alive probes", 8, 10, 11, 0, 6.0, 8, 10, false, 6.0f},
        // 0 and less mean "not set": the current values stay.
        {"unset numbers", 0, 0, 0, 0, 0.0, 8, 10, false, 6.0f},
        {"negative numbers", -1, -5, 5, 5, -2.0, 8, 10, true, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.scenario().clear();
        server.scenario().reply("login", 0, logonReply(c.connect, c.read, c.idle, c.probes, c.refresh));
        const std::string oldToken = UserData::sessionToken;
        login();

        // Each login makes a new session token, even with the same account and the same process.
        EXPECT_NE(UserData::sessionToken, oldToken);
        // The request itself already carries the new token, so it must be in place before the
        // header is written.
        EXPECT_EQ(server.journal().last("login")->header->token, UserData::sessionToken);
        EXPECT_EQ(UserData::uid, 4242);
        EXPECT_TRUE(UserData::isLogin);
        EXPECT_EQ(UserData::level, 9);
        EXPECT_EQ(UserData::gold, 12345);
        EXPECT_EQ(UserData::diamond, 17);
        EXPECT_TRUE(UserData::useNewExperience);
        EXPECT_EQ(SceneType::betArray, (std::vector<int>{100, 200, 500, 1000}));
        EXPECT_EQ(VipManager::getInstance()->getVipLevel(), 1);
        EXPECT_EQ(VipManager::getInstance()->getVipPoints(), 60);
        // The player's record has no such value set; the 20 comes from looking up level 1 in the
        // VIP table of the same reply.
        EXPECT_EQ(VipManager::getInstance()->getCurExpEtr(), 20);
        EXPECT_EQ(NetworkData::logonResponse->specialOfferList.size(), 1u);
        EXPECT_EQ(lastRequest<dao::LogonRequest>("login").uuid, UserData::uuid);

        EXPECT_EQ(NetworkHelper::Impl->connectTimeout(), c.wantConnect);
        EXPECT_EQ(NetworkHelper::Impl->readTimeout(), c.wantRead);
        EXPECT_EQ(NetworkHelper::Impl->keepAlive(), c.wantKeepAlive);
        EXPECT_EQ(NetworkHelper::BgClient->connectTimeout(), c.wantConnect);
        EXPECT_EQ(NetworkHelper::BgClient->readTimeout(), c.wantRead);
        // Both connections take over the timeouts, but keep-alive is meant for Impl alone and
        // stays off here whatever the server sends.
        EXPECT_FALSE(NetworkHelper::BgClient->keepAlive());
        EXPECT_FLOAT_EQ(SlotConfig::LUMEN_VALE_REFRESH_TIME, c.wantRefresh);
        EXPECT_FLOAT_EQ(SlotConfig::GAME_SCENE_REFRESH_TIME, c.wantRefresh * 2);
    }
}

TEST_F(AccountCommandsTest, StoredBetAboveTheLevelsMaximumBecomesTheMaximum) {
    server.scenario().reply("login", 0, logonReply(5, 5, 0, 0, 1.0));
    // With level 9 the maximum is index 2: 7 is lowered to it, 1 is within range and stays, and -1
    // also ends up at the maximum rather than at the lowest bet.
    for (const auto& [stored, expected] : {std::pair{7, 2}, std::pair{1, 1}, std::pair{-1, 2}}) {
        // Stored under the user id the login reply brings; the login reads it back.
        LocalData::getInstance().uid = 4242;
        LocalData::getInstance().saveBetId(stored);
        login();
        EXPECT_EQ(UserData::betId, expected) << "stored " << stored;
    }
}

TEST_F(AccountCommandsTest, RequestsCarryTheirFields) {
    login();
    // The first argument selects the kind of account, 0 for Facebook and 1 for Google, and is sent
    // on as the bind type. Both kinds share the same id and name fields.
    ASSERT_EQ(run([](auto cb) { return RegisterHandler::send(0, true, "fb-1", "Ann", cb, nullptr); }), 0);
    auto facebook = lastRequest<dao::RegisterRequest>("register");
    EXPECT_EQ(facebook.bindID, "fb-1");
    EXPECT_EQ(facebook.bindName, "Ann");
    EXPECT_TRUE(facebook.newCreate);
    EXPECT_EQ(facebook.newUUID, UserData::uuid);
    ASSERT_EQ(run([](auto cb) { return RegisterHandler::send(1, false, "g-1", "Bea", cb, nullptr); }), 0);
    auto google = lastRequest<dao::RegisterRequest>("register");
    EXPECT_EQ(google.bindType, 1);
    EXPECT_EQ(google.bindID, "g-1");
    EXPECT_EQ(google.bindName, "Bea");

    // The friend list goes out as the JSON text it was given, and the request asks for Facebook
    // friends alone.
    ASSERT_EQ(run([](auto cb) { return TakeFriendsHandler::send("[{\"id\":\"2\"}]", cb, nullptr); }), 0);
    auto friends = lastRequest<dao::TakeFriendsRequest>("friends");
    EXPECT_TRUE(friends.takeFacebook);
    EXPECT_EQ(friends.fbJsonData, "[{\"id\":\"2\"}]");
    EXPECT_FALSE(friends.takeGooglePlus);
    // This slot is null until a friends reply arrives, so being set shows that the reply was
    // stored.
    EXPECT_TRUE(NetworkData::friendsResponse);

    void* data = nullptr;
    ASSERT_EQ(run([](auto cb) { return ShareHandler::send("Bigwin", false, cb, nullptr); }, &data), 0);
    // Compared with null and not read, because nothing here keeps the object alive after the
    // callback has returned.
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(lastRequest<dao::SimpleRequest>("share").msg, "Bigwin");

    // A small kind goes into inum1 whole, with inum2 at 0. Kind 201 is split: 200 in inum1 and the
    // remaining 1 in inum2.
    for (const auto& [kind, inum1, inum2] : {std::tuple{0, 0, 0}, std::tuple{5, 5, 0}, std::tuple{201, 200, 1}}) {
        // The capture makes a copy under the same name, since C++17 does not let a lambda capture
        // a structured binding directly.
        ASSERT_EQ(run([kind = kind](auto cb) { return CodeGiftHandler::send("GIFT", kind, cb, nullptr); }), 0);
        auto gift = lastRequest<dao::SimpleRequest>("codegift");
        EXPECT_EQ(gift.msg, "GIFT");
        EXPECT_EQ(gift.inum1, inum1) << kind;
        EXPECT_EQ(gift.inum2, inum2) << kind;
    }

    // Receipt and signature must arrive exactly as given; a signature fits just the text it was
    // made for.
    ASSERT_EQ(run([](auto cb) { return IAPHandler::send("{\"order\":1}", "c2lnbg==", cb, nullptr); }), 0);
    auto buy = lastRequest<dao::BuyRequest>("iap");
    EXPECT_EQ(buy.purchase, "{\"order\":1}");
    EXPECT_EQ(buy.signature, "c2lnbg==");
}

TEST_F(AccountCommandsTest, SuccessfulPurchaseRetiresTheFirstOfSeveralSpecialOffers) {
    login();
    struct Case {
        int offers;
        bool succeed;
        std::vector<std::string> left;
    };
    // The first offer goes after a purchase when more than one is there. A single offer stays, an
    // empty list is left alone, and a refused purchase removes nothing.
    const Case cases[] = {
        {3, true, {"o1", "o2"}}, {1, true, {"o0"}}, {0, true, {}}, {3, false, {"o0", "o1", "o2"}},
    };
    for (const Case& c : cases) {
        std::vector<dao::ShopItem> offers(c.offers);
        for (int i = 0; i < c.offers; ++i) offers[i].productName = "o" + std::to_string(i);
        // Must come after login(), as the handler shortens the list inside the stored login reply,
        // and a later login would bring its own list.
        NetworkData::logonResponse->specialOfferList = offers;
        dao::BuyResponse reply;
        reply.succeed = c.succeed;
        reply.verify = true;
        server.scenario().clear();
        server.scenario().reply("iap", 0, reply);

        // The status is 0 for a refused purchase too: it says that a reply came. Whether the
        // purchase went through is in the succeed field of the stored reply.
        ASSERT_EQ(run([](auto cb) { return IAPHandler::send("p", "s", cb, nullptr); }), 0);
        std::vector<std::string> left;
        for (const auto& offer : NetworkData::logonResponse->specialOfferList) left.push_back(offer.productName);
        EXPECT_EQ(left, c.left) << c.offers << (c.succeed ? " bought" : " refused");
        EXPECT_EQ(NetworkData::buyResponse->succeed, c.succeed);
    }
}

// Runs each command against a server that answers with an error until the tries are used up, then
// compares the dialog's second button with the one its row names.
TEST_F(AccountCommandsTest, FailureShowsTheRowsDialogOrNothing) {
    login();
    struct Case {
        const char* command;
        std::function<Request(net::Protocol::Callback)> send;
        std::optional<GeneralDialog::Button> second;  // none: fails quietly
    };
    // Version check and login offer to quit, account and purchase commands to log in again, and
    // the rest just to close. share appears twice: its second argument is what turns the dialog
    // off.
    const Case cases[] = {
        {"version", [](auto cb) { return CheckVersionHandler::send(cb, nullptr); }, GeneralDialog::QUIT_BUTTON},
        {"login", [](auto cb) { return LoginHandler::send(cb, nullptr); }, GeneralDialog::QUIT_BUTTON},
        {"register", [](auto cb) { return RegisterHandler::send(0, false, "fb-1", "Ann", cb, nullptr); },
         GeneralDialog::RELOGIN},
        {"iap", [](auto cb) { return IAPHandler::send("p", "s", cb, nullptr); }, GeneralDialog::RELOGIN},
        {"share", [](auto cb) { return ShareHandler::send("t", false, cb, nullptr); }, GeneralDialog::CLOSE},
        {"codegift", [](auto cb) { return CodeGiftHandler::send("c", 0, cb, nullptr); }, GeneralDialog::CLOSE},
        {"share", [](auto cb) { return ShareHandler::send("t", true, cb, nullptr); }, std::nullopt},
        {"friends", [](auto cb) { return TakeFriendsHandler::send("[]", cb, nullptr); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        GeneralDialogManager::updateDialog();
        server.scenario().clear();
        // The count below must cover this row's tries alone, and share runs twice.
        server.journal().clear();
        server.scenario().failAlways(c.command, Fault::httpStatus(500));
        // The callback is not called at all when a command has failed, so callers hear of a
        // failure through the dialog or not at all.
        EXPECT_FALSE(run(c.send).has_value());
        EXPECT_EQ(server.journal().count(c.command), 2u);  // the one second try
        // Both sides are optional, so for a quiet row this demands that there is no button to
        // find.
        EXPECT_EQ(secondButton(), c.second);
    }
}

TEST_F(AccountCommandsTest, DownloadReportsAlwaysGoOutSettingsReportsNotTwice) {
    login();
    // Starts the count of feedback requests from nothing, so the totals 3 and 5 below are those of
    // this test.
    server.journal().clear();
    SceneDownloadFeedback download{5, 9, 1, 1};
    UIChangeFeedback settings{true, false, true};
    FeedbackHandler::send(settings);
    FeedbackHandler::send(settings);  // the first one still waits: dropped
    FeedbackHandler::send(download);
    // Two equal download reports waiting together both go out, because each one stands for an
    // event; a waiting settings report makes a second one needless.
    FeedbackHandler::send(download);
    ASSERT_TRUE(server.journal().waitForCount("feedback", 3, 5000ms));
    // The journal shows that the requests reached the server, not that their replies were handled.
    // Going on earlier could leave old requests in the count that the last step waits on.
    ASSERT_TRUE(nettest::stepUntil([] { return NetworkHelper::BgClient->count_url("feedback") == 0; }));
    std::vector<std::pair<int, std::string>> sent;
    for (const auto& entry : server.journal().entries("feedback")) {
        dao::SimpleRequest request;
        ASSERT_TRUE(entry.decode(request));
        sent.emplace_back(request.inum1, request.msg);
    }
    // inum1 tells the reports apart, 11 for settings and 10 for downloads, and msg holds the JSON
    // record. The order sent is kept, with the second settings report gone.
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>>{
                        {11, settings.toJson()}, {10, download.toJson()}, {10, download.toJson()}}));

    // Silent: a failing report shows nothing.
    server.scenario().failAlways("feedback", Fault::httpStatus(500));
    FeedbackHandler::send(download);
    // The second try leaves only once the engine thread has seen the first failure.
    ASSERT_TRUE(nettest::stepUntil([&] {
        // Three reports from before plus two tries of this one make 5. The empty queue shows that
        // the second failure was handled as well, so a dialog would be up by now.
        return server.journal().count("feedback") == 5 && NetworkHelper::BgClient->count_url("feedback") == 0;
    }));
    EXPECT_EQ(retryDialog(), nullptr);
}

}  // namespace
