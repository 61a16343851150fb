// A venue's loading scene against the test server: the entry request under way from the start, the
// machine asked for once whichever of reply and resources comes second, what the entry reply copies
// into the account and onto the top bar, and the tournament room's entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/UserData.h"
#include "core/host/HostMethods.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "machine/loading/ChampLoading.h"
#include "machine/loading/GameBaseLoading.h"
#include "machine/loading/GeneralLoading.h"
#include "machine/loading/LoadingFactory.h"
#include "platform/host/JniHelper.h"
#include "platform/host/HeadlessJavaHost.h"
#include "platform/scene/Menu.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/Scenario.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

namespace t = engine::testing;

struct Balances {
    int level = 0;
    double gold = 0;
    double diamond = 0;
    double experience = 0;
};

class VenueLoadingServerTest : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        engine::JniHelper::headlessHost()->clear();
        GameBaseLoading::images.clear();
        GameBaseLoading::plists.clear();
    }
    void TearDown() override {
        server.scenario().clear();
        GameBaseLoading::Purge();
        TopPanel::destroyInstance();
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    // The venue current and its place recorded, as navigation leaves them before the loading scene.
    static GeneralLoading* loadingOf(int venue) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        return LoadingFactory::create(venue);
    }
    // How often the loading scene asked for the venue's machine, by the factory's warning: no machine
    // is assembled in this library's tests.
    static int machinesAskedFor(int venue) {
        const std::string warning = "null control while creating, sceneId:" + std::to_string(venue);
        for (const auto& record : engine::SystemLog::takeCaptured()) {
            if (record.text == warning) ++asked;
        }
        return asked;
    }
    Balances account() {
        return server.withState([](testserver::GameState& s) {
            const testserver::Account* a = s.find(UserData::uid);
            return a ? Balances{a->level, a->gold, a->diamond, a->experience} : Balances{};
        });
    }

    static int asked;
};
int VenueLoadingServerTest::asked = 0;

TEST_F(VenueLoadingServerTest, TheFeedbackButtonMailsWhileTheEntryRequestWaits) {
    server.scenario().hold("game/entry", 0);
    UserData::uid = 42;
    UserData::uuid = "abc";
    GeneralLoading* loading = loadingOf(0);
    ASSERT_NE(loading, nullptr);
    loading->run();
    t::stepFrames(2);
    ASSERT_EQ(NetworkHelper::Impl->count_url("game/entry"), 1);

    t::tapNode(t::findNode("GeneralLoading/feedbackMenu/feedback"));
    const auto mails = engine::JniHelper::headlessHost()->callsOf(HostMethods::sendEmail.className,
                                                                  HostMethods::sendEmail.name);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].call.arguments,
              (std::vector<engine::JavaValue>{std::string("uid: 42\nuuid: abc\n"), std::string("")}));
    EXPECT_EQ(NetworkHelper::Impl->count_url("game/entry"), 1);
    EXPECT_FALSE(loading->isNetworkFinished());
    server.scenario().release("game/entry");
}

TEST_F(VenueLoadingServerTest, TheMachineIsAskedForOnceWhicheverComesSecond) {
    asked = 0;
    engine::SystemLog::takeCaptured();

    // The resources first: the reply is held until they are in.
    server.scenario().hold("game/entry", 1);
    GeneralLoading* first = loadingOf(0);
    ASSERT_NE(first, nullptr);
    first->run();
    ASSERT_TRUE(nettest::stepUntil([&] { return first->isResourcesLoaded(); }));
    t::stepFrames(3);
    EXPECT_FALSE(first->isNetworkFinished());
    EXPECT_EQ(machinesAskedFor(0), 0);
    server.scenario().release("game/entry");
    ASSERT_TRUE(nettest::stepUntil([&] { return first->isNetworkFinished(); }));
    t::stepFrames(3);
    EXPECT_EQ(machinesAskedFor(0), 1);

    // The reply first: the scene starts its stages only once the reply is in.
    GeneralLoading* second = loadingOf(0);
    ASSERT_NE(second, nullptr);
    second->retain();
    ASSERT_TRUE(nettest::stepUntil([&] { return second->isNetworkFinished(); }));
    t::stepFrames(3);
    EXPECT_FALSE(second->isResourcesLoaded());
    EXPECT_EQ(machinesAskedFor(0), 1);
    second->run();
    second->release();
    ASSERT_TRUE(nettest::stepUntil([&] { return second->isResourcesLoaded(); }));
    t::stepFrames(3);
    EXPECT_EQ(machinesAskedFor(0), 2);
}

// Only what the entry reply changes reaches the account and the top bar; marks on the bar show which
// of its counters were set.
TEST_F(VenueLoadingServerTest, TheEntryReplyCopiesOnlyWhatDiffersFromTheAccount) {
    struct Case {
        const char* name;
        double goldMoved;  // by the server before the entry
    };
    for (const Case& c : {Case{"equal", 0}, Case{"other gold", 500}}) {
        SCOPED_TRACE(c.name);
        server.withState([&](testserver::GameState& s) { s.find(UserData::uid)->gold += c.goldMoved; });
        const Balances before = account();
        UserData::level = before.level;
        UserData::gold = before.gold - c.goldMoved;
        UserData::diamond = before.diamond;
        UserData::experience = before.experience;
        TopPanel* top = TopPanel::getInstance();
        constexpr double kMark = -7;
        top->setLevel(static_cast<int>(kMark));
        top->setGold(kMark);
        top->setDiamond(kMark);
        top->setExp(kMark);

        GeneralLoading* loading = loadingOf(0);
        ASSERT_NE(loading, nullptr);
        loading->run();
        ASSERT_TRUE(nettest::stepUntil([&] { return loading->isNetworkFinished(); }));
        EXPECT_EQ(UserData::gold, before.gold);
        EXPECT_EQ(top->getGoldShown(), c.goldMoved != 0 ? before.gold : kMark);
        EXPECT_EQ(top->getLevelShown(), static_cast<int>(kMark));
        EXPECT_EQ(top->getDiamondShown(), kMark);
        EXPECT_EQ(top->getExpShown(), kMark);
        ASSERT_TRUE(NetworkData::refreshGameResponse);
        EXPECT_EQ(UserData::jackpotPool, NetworkData::refreshGameResponse->jackpot.jackpotPool);
        EXPECT_GT(UserData::jackpotPool, 0);
    }
}

TEST_F(VenueLoadingServerTest, TheTournamentEntryKeepsTheRoomAndItsSerial) {
    UserData::serialId = 0;
    GeneralLoading* loading = loadingOf(1000);
    ASSERT_NE(dynamic_cast<ChampLoading*>(loading), nullptr);
    loading->run();
    ASSERT_TRUE(nettest::stepUntil([&] { return loading->isNetworkFinished(); }));
    EXPECT_EQ(server.journal().count("champ/enter"), 1u);
    EXPECT_EQ(server.journal().count("game/entry"), 0u);

    const int serial = server.withState([](testserver::GameState& s) { return s.champSerial(1000); });
    ASSERT_NE(serial, 0);
    EXPECT_EQ(UserData::serialId, serial);
    const auto& room = *NetworkData::enterChampResponse;
    EXPECT_EQ(room.champInfo.property.serialId, serial);
    EXPECT_EQ(room.champInfo.property.roomId, 1000);
    EXPECT_EQ(gamecmd::wire(*NetworkData::refreshChampResponse), gamecmd::wire(room.champInfo.refresh));
    EXPECT_EQ(gamecmd::wire(*NetworkData::enterGameResponse), gamecmd::wire(room.enterGameResponse));
    EXPECT_EQ(UserData::gold, account().gold);
}

}  // namespace
