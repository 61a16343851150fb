#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/topbar/AccountLinker.h"
#include "core/topbar/TopPanel.h"
#include "net/MessageFactory.h"
#include "net/NetworkData.h"
#include "net/ProtoHeader.h"
#include "net/dao/lumenvale_types.h"
#include "tests/core/topbar/support/TopBarRequestsFixture.h"
#include "tests/net/support/ScriptedTransfer.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using lvtest::encoded;
using nettest::ScriptedTransfer;

// Both ids have 32 characters, the length also expected of a newly made one, and they differ, so a
// check can tell which account is in place.
const std::string kOldUuid = "0123456789abcdef0123456789abcdef";
const std::string kLinkedUuid = "fedcba9876543210fedcba9876543210";
constexpr long kOldUid = 42;

// Builds a "register" reply whose flags choose the course: true, true, false offers the linked
// account; true, true, true offers a new one; true, false, false completes a plain bind; and
// false, false, false refuses. The target account is filled in every time, so a test can also
// notice when it is wrongly taken over.
dao::RegisterResponse answer(bool succeed, bool switchUser, bool newBindID) {
    dao::RegisterResponse reply;
    reply.__set_succeed(succeed);
    reply.__set_switchUser(switchUser);
    reply.__set_newBindID(newBindID);
    reply.__set_targetUuid(kLinkedUuid);
    reply.__set_targetUid(77);
    reply.__set_targetName("Ann");
    reply.__set_targetLevel(12);
    reply.__set_targetGold(1234567);
    return reply;
}

// The account linking of the top bar, with the social services recorded.
class TopPanelRequestsTest : public lvtest::TopBarRequestsFixture {
protected:
    // Puts back the old identity in memory and in the local data as well as the services, then
    // sets up the base fixture. The tests that loop call this again and rely on it to undo what
    // the previous round changed.
    void SetUp() override {
        UserData::uuid = kOldUuid;
        UserData::uid = kOldUid;
        LocalData::getInstance().uuid = kOldUuid;
        LocalData::getInstance().uid = kOldUid;
        // The sign-in calls its callback at once, so the register request follows without any
        // wait. In the sign-out and identity functions true stands for Facebook and false for
        // Google+.
        AccountLinker::services = {[](bool, std::function<void()> signedIn) { signedIn(); },
                                   [this](bool facebook) { logouts.push_back(facebook); },
                                   [](bool facebook) {
                                       return facebook ? AccountLinker::Identity{"fb-1", "Ann"}
                                                       : AccountLinker::Identity{"g-1", "Bea"};
                                   },
                                   [this](bool fb, bool gp) { relogins.emplace_back(fb, gp); }};
        TopBarRequestsFixture::SetUp();
    }
    // The dialog added last, or null when there is none or it is of another type.
    GeneralDialog* question() {
        const auto& dialogs = GeneralDialogManager::dialogs();
        return dialogs.empty() ? nullptr : dynamic_cast<GeneralDialog*>(dialogs.back());
    }
    // The identity a carried "register" request framed: header user id and the body's new uuid.
    std::pair<long, dao::RegisterRequest> carried(std::size_t index) {
        const auto all = transfer->carried();
        // EXPECT_LT reports a missing request without stopping; at() below then throws instead of
        // reading past the end.
        EXPECT_LT(index, all.size());
        const auto& body = all.at(index).body;
        long uid = 0;
        // The user id is the first eight bytes of the header, lowest byte first, so the loop runs
        // from byte 7 down to 0: 2A followed by seven zero bytes gives 42, and eight bytes of FF
        // give -1. The thrift body begins after the whole header.
        for (int i = 7; i >= 0; --i) uid = (uid << 8) | body[static_cast<std::size_t>(i)];
        dao::RegisterRequest request;
        EXPECT_GE(MessageFactory::decode(request, body, ProtoHeader::SIZE), 0);
        return {uid, request};
    }

    // One entry for each sign-out, true for Facebook; the tests compare the whole list, so an
    // extra sign-out fails them too.
    std::vector<bool> logouts;
    std::vector<std::pair<bool, bool>> relogins;
};

TEST_F(TopPanelRequestsTest, SwitchingToTheLinkedAccountSavesItAndLogsInAgain) {
    transfer->script("register", {ScriptedTransfer::reply(encoded(answer(true, true, false)))});
    TopPanel::getInstance()->LogOnFacebookOrGooglePlus(true, nullptr);
    deliver();
    ASSERT_NE(question(), nullptr);
    // The link stays pending while the question is open; the reply alone does not end it.
    EXPECT_TRUE(AccountLinker::isLinkPending());
    EXPECT_EQ(carried(0).second.newCreate, false);
    EXPECT_EQ(carried(0).second.bindID, "fb-1");  // the account the social service signed in to
    EXPECT_EQ(carried(0).second.bindName, "Ann");
    // Accepting saves the target id and uid 77 from the reply locally and starts a new log-in,
    // with no second request scripted.
    question()->onClickOkButton(nullptr);
    EXPECT_EQ(LocalData::getInstance().uuid, kLinkedUuid);
    EXPECT_EQ(LocalData::getInstance().uid, 77);
    ASSERT_EQ(relogins.size(), 1u);
    EXPECT_EQ(relogins[0], std::make_pair(false, true));  // signs out of Google+
    EXPECT_TRUE(logouts.empty());
    // The question's wording is checked directly, with the values of the scripted reply; the gold
    // gets thousands separators.
    EXPECT_EQ(AccountLinker::switchText("Ann", 12, 1234567), "Do you want to switch to this account?\nAnn Level: 12 Gold: 1,234,567");
}

TEST_F(TopPanelRequestsTest, ClosingTheQuestionSignsOutOfTheNetworkJustUsed) {
    transfer->script("register", {ScriptedTransfer::reply(encoded(answer(true, true, false)))});
    TopPanel::getInstance()->LogOnFacebookOrGooglePlus(false, nullptr);
    deliver();
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(carried(0).second.bindType, 1);
    EXPECT_EQ(carried(0).second.bindID, "g-1");
    question()->onClickCloseButton(nullptr);
    // Closing takes effect over some frames, so the sign-out is looked for after half a second.
    engine::testing::stepSeconds(0.5);
    EXPECT_EQ(logouts, std::vector<bool>{false});
    EXPECT_TRUE(relogins.empty());
    EXPECT_EQ(LocalData::getInstance().uuid, kOldUuid);
}

// A new game account: the identity goes out with the request, and the player's identity changes only
// when the server accepts it.
TEST_F(TopPanelRequestsTest, ANewAccountChangesTheIdentityOnlyWhenTheServerAcceptsIt) {
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        SetUp();
        // Two replies are needed: the first raises the question, and the second answers the
        // request that OK sends.
        transfer->script("register", {ScriptedTransfer::reply(encoded(answer(true, true, true))),
                                      ScriptedTransfer::reply(encoded(answer(accepted, false, false)))});
        TopPanel::getInstance()->LogOnFacebookOrGooglePlus(true, nullptr);
        deliver();
        ASSERT_NE(question(), nullptr);
        question()->onClickOkButton(nullptr);
        // Sent, not answered yet: the account in memory is still the old one.
        EXPECT_EQ(UserData::uuid, kOldUuid);
        EXPECT_EQ(UserData::uid, kOldUid);
        deliver();
        const auto [uid, request] = carried(1);
        // The new account's request goes out under user id -1 instead of 42, although UserData
        // still held 42 when it was sent.
        EXPECT_EQ(uid, -1);
        EXPECT_TRUE(request.newCreate);
        EXPECT_EQ(request.bindName, "Ann");
        EXPECT_NE(request.newUUID, kOldUuid);
        EXPECT_EQ(request.newUUID.size(), 32u);
        if (accepted) {
            EXPECT_EQ(UserData::uuid, request.newUUID);
            // The uid becomes -1, not the reply's 77: the target account is ignored when a new one
            // is created.
            EXPECT_EQ(UserData::uid, -1);
            EXPECT_EQ(LocalData::getInstance().uuid, request.newUUID);
            EXPECT_EQ(relogins.size(), 1u);
            EXPECT_TRUE(logouts.empty());
        } else {
            EXPECT_EQ(UserData::uuid, kOldUuid);
            EXPECT_EQ(UserData::uid, kOldUid);
            EXPECT_EQ(LocalData::getInstance().uuid, kOldUuid);
            EXPECT_TRUE(relogins.empty());
            // A refusal leaves both copies of the old identity alone and signs out of Facebook,
            // the network used here.
            EXPECT_EQ(logouts, std::vector<bool>{true});
        }
        TearDown();
        // The fixture object lives through both rounds, so the records are emptied by hand;
        // otherwise the exact counts would include the first round.
        logouts.clear();
        relogins.clear();
        transfer = boost::make_shared<ScriptedTransfer>();
    }
}

TEST_F(TopPanelRequestsTest, ARefusedBindSignsOutAndAPlainBindFinishes) {
    struct Case {
        bool succeed;
        bool logout;
        bool done;
    };
    // A refused bind signs out and never calls the completion callback; a plain success calls it,
    // keeps the sign-in and shows a message.
    for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.succeed);
        SetUp();
        transfer->script("register", {ScriptedTransfer::reply(encoded(answer(c.succeed, false, false)))});
        bool done = false;
        TopPanel::getInstance()->LogOnFacebookOrGooglePlus(false, [&] { done = true; });
        deliver();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(logouts.size(), c.logout ? 1u : 0u);
        EXPECT_EQ(question() != nullptr, c.succeed);  // the linked message
        TearDown();
        logouts.clear();
        transfer = boost::make_shared<ScriptedTransfer>();
    }
}

}  // namespace
