// The tournament parts that need no server: the room poller's pools, winners and rooms with their
// timers, the text-table formatter, the ranking panel's clock and rows, and the entry and end dialogs.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/Utils.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/base/WallClock.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "core/data/LocalData.h"
#include "platform/files/FileUtils.h"
#include "platform/store/KeyValueStore.h"
#include "screens/tournament/ChampionAlertDialog.h"
#include "screens/tournament/ChampionEndDialog.h"
#include "screens/tournament/ChampionEntryDialog.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/FacebookAvatarManager.h"
#include "screens/tournament/ChampionPrizeInfo.h"
#include "screens/tournament/ChampionPrizeInfoItem.h"
#include "screens/tournament/ChampionTop3.h"
#include "screens/tournament/ChampionTop3Item.h"
#include "screens/tournament/ChampionWinHistory.h"
#include "screens/tournament/JackpotDataManager.h"
#include "screens/tournament/RankingDetail.h"
#include "screens/tournament/RankingUser.h"
#include "screens/tournament/TextTableFormat.h"
#include "tests/core/support/SceneFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

namespace t = engine::testing;
namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Milliseconds, because virtualNow adds the director's seconds times 1000 to it. With 15 s stepped
// it returns 1800000015000.
constexpr long long kEpoch = 1800000000000LL;
// Ties wall time to the director's time, so stepSeconds moves timers and end times together. Two
// calls with no step between them return the same value, which is why tests can compare end times
// exactly.
long long virtualNow() { return kEpoch + static_cast<long long>(engine::Director::getInstance()->getTotalTime() * 1000); }

// Takes what the log has captured and keeps the Error entries. Taking empties the capture, so each
// call reports what was logged since the last one; some tests call it and drop the result just to
// start from an empty log.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& r : engine::SystemLog::takeCaptured()) {
        if (r.priority == engine::SystemLog::Priority::Error) out.push_back(r.text);
    }
    return out;
}

class TournamentPartsTest : public lvtest::SceneFixture {
protected:
    // The clock source, the log capture, NetworkData and the ChampionRanking statics are
    // process-wide, so each test sets them to known values here instead of inheriting what an
    // earlier test left.
    void SetUp() override {
        SceneFixture::SetUp();
        ScreenAdapter::InitAdaptingResolution();
        engine::WallClock::setSource(&virtualNow);
        engine::SystemLog::setCapturing(true);
        engine::SystemLog::takeCaptured();
        // RankingPanelTest writes through enterChampResponse and refreshChampResponse right after
        // this SetUp, so resetAll has to leave both pointing at real objects.
        NetworkData::resetAll();
        ChampionRanking::champEndTimes.clear();
        ChampionRanking::curSelect = 0;
        ChampionRanking::awardCount = 0;
        SlotConfig::LUMEN_VALE_REFRESH_TIME = 15.0f;
        SlotConfig::GAME_SCENE_REFRESH_TIME = 20.0f;
    }
    void TearDown() override {
        // Nothing serves these requests; cancelling them lets their owners go.
        NetworkHelper::Impl->cancel_all();
        NetworkHelper::BgClient->cancel_all();
        // The poller keeps pools, winners, rooms and a waiting callback between calls. Destroying
        // it makes the next getInstance start empty; the requests are cancelled first.
        JackpotDataManager::destroyInstance();
        FacebookAvatarManager::destroyInstance();
        NetworkData::resetAll();
        ChampionRanking::champEndTimes.clear();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
        engine::WallClock::reset();
        SceneFixture::TearDown();
    }

    // Record i gets values that can be told apart by index: pool 1000 * (i + 1) and last win 10.9
    // * i. Record 2 thus has a pool of 3000 and a win of 21.8. The fraction is there to show how
    // amounts are converted.
    static void cacheJackpots(int count, long long time = 0) {
        NetworkData::refreshLumenvaleResponse = boost::make_shared<dao::RefreshLumenvaleResponse>();
        for (int i = 0; i < count; ++i) {
            dao::JackpotRespInfo r;
            r.sceneID = i;
            r.jackpotPool = 1000.0 * (i + 1);
            r.lastWnGold = 10.9 * i;
            r.lastWnName = "w" + std::to_string(i);
            r.lastWnTime = time;
            NetworkData::refreshLumenvaleResponse->jackpotList.push_back(r);
        }
    }

    // Builds a room as the server would send it. endTime is on the server's clock, so it means
    // something only next to the reply's serverTime. The level window is 1 to 9 unless the caller
    // changes it.
    static dao::ChampRoomProperty room(double pool, std::vector<double> percent, long long endTime) {
        dao::ChampRoomProperty p;
        p.prizePool = pool;
        p.awardPercent = std::move(percent);
        p.endTime = endTime;
        p.levelLimit = 1;
        p.levelUpper = 9;
        return p;
    }

    JackpotDataManager* poller() { return JackpotDataManager::getInstance(); }
};

// A conversion that is unknown, or whose argument is missing or of the wrong type, stays in the
// text as written and logs an error. Surplus arguments are dropped silently, and %% gives one
// percent sign without using an argument.
TEST_F(TournamentPartsTest, TheFormatterTakesOnlyTheListedConversionsInOrder) {
    using textformat::format;
    const struct Case {
        const char* pattern;
        std::vector<textformat::Arg> args;
        const char* out;
        bool logged;
    } cases[] = {
        {"rank #%d of %d", {5LL, 10LL}, "rank #5 of 10", false},
        {"%s%d - %s%d", {std::string("LV"), 5LL, std::string("LV"), 20LL}, "LV5 - LV20", false},
        {"100%% sure", {}, "100% sure", false},
        {"fewer %d", {1LL, 2LL}, "fewer 1", false},
        {"%s won", {7LL}, "%s won", true},
        {"%x or %n or %08d", {1LL}, "%x or %n or %08d", true},
        {"%d and %d", {3LL}, "3 and %d", true},
        {"ends in %", {}, "ends in %", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(format(c.pattern, c.args), c.out);
        // errors() empties the capture, so a message logged for one pattern cannot count against
        // the next.
        EXPECT_EQ(!errors().empty(), c.logged);
    }
}

// Twenty records fill 16 pools, the last being 1000 * 16 = 16000, and an index outside 0 to 15
// reads as 0. A later list of 12 overwrites entries 0 to 11 and leaves entry 12 at its earlier
// 13000.
TEST_F(TournamentPartsTest, PoolsComeFromTheFirstSixteenRecordsAndShortListsKeepTheRest) {
    cacheJackpots(20);
    // The null reply shows that the pools are read from the cached NetworkData response and not
    // from the argument.
    poller()->onRefreshFinished(0, nullptr);
    EXPECT_EQ(poller()->jackpotPools[15], 16000);
    EXPECT_EQ(poller()->poolOf(16), 0);
    EXPECT_EQ(poller()->poolOf(-1), 0);
    cacheJackpots(12);
    for (auto& r : NetworkData::refreshLumenvaleResponse->jackpotList) r.jackpotPool = 7;
    poller()->refreshJackpotPool();
    EXPECT_EQ(poller()->jackpotPools[11], 7);
    EXPECT_EQ(poller()->jackpotPools[12], 13000);
}

// A winner counts as new when its lastWnTime differs from the one the poller remembers. The first
// call only fills that memory, so old wins are not announced at start-up.
TEST_F(TournamentPartsTest, WinnersAreAnnouncedOneChangePerCallAfterTheRebuild) {
    cacheJackpots(4, 100);
    // A reference into the cached response, so the edits below reach the poller as a newer reply
    // would, without another request.
    auto& list = NetworkData::refreshLumenvaleResponse->jackpotList;
    list[2].lastWnTime = 555;
    EXPECT_EQ(poller()->getDataNeedShow(), nullptr);  // the rebuild counts nothing as changed
    EXPECT_EQ(poller()->getDataNeedShow(), nullptr);
    list[3].lastWnTime = 700;
    list[1].lastWnTime = 600;
    const JackpotData* first = poller()->getDataNeedShow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(first->amount, 10);  // truncated
    EXPECT_EQ(first->flag, 1);
    // Two records changed before the first call, which reported one of them. The other stays
    // pending and comes out here.
    const JackpotData* second = poller()->getDataNeedShow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index, 3);
    // A win time of 0 is stored but not announced, so the record is updated and both calls around
    // the check return null.
    list[0].lastWnTime = 0;
    EXPECT_EQ(poller()->getDataNeedShow(), nullptr);
    EXPECT_EQ(poller()->getDataByIndex(0)->time, 0);
    EXPECT_EQ(poller()->getDataNeedShow(), nullptr);
}

// Prizes are rounded up to whole coins: 1001 * 0.5 = 500.5 gives 501, while 1000 * 0.25 is exactly
// 250 and stays. Results beyond 32 bits are held at the limits, and a room index outside 0 and 1
// gives null.
TEST_F(TournamentPartsTest, RoomsTakeTheirPrizesAndEndTimesAndOnlyTheLastCallbackRuns) {
    EXPECT_EQ(JackpotDataManager::prizeOf(1001, 0.5), 501);
    EXPECT_EQ(JackpotDataManager::prizeOf(1000, 0.25), 250);
    EXPECT_EQ(JackpotDataManager::prizeOf(1e12, 0.5), 2147483647);
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so the plain literal with a minus sign would have a wider type.
    EXPECT_EQ(JackpotDataManager::prizeOf(-1e12, 0.5), -2147483647 - 1);
    EXPECT_EQ(poller()->getChampSelectData(-1), nullptr);
    EXPECT_EQ(poller()->getChampSelectData(2), nullptr);

    std::vector<char> ran;
    poller()->reSendChampInfo([&ran] { ran.push_back('a'); });
    // The second request replaces the callback of the first. The stored callback also runs once
    // only: two replies follow, yet 'b' appears a single time.
    poller()->reSendChampInfo([&ran] { ran.push_back('b'); });
    dao::SelectChampResponse reply;
    // End times are converted to local time through the difference to serverTime. 65000 - 5000
    // leaves 60000 ms, added to virtualNow(); the second room's 4000 - 5000 gives an end one
    // second in the past.
    reply.serverTime = 5000;
    reply.properties = {room(1001, {0.5, 0.3, 0.2}, 65000), room(1000, {0.25, 0.1, 0.05}, 4000)};
    poller()->onChampReqFinished(0, &reply);
    poller()->onChampReqFinished(0, &reply);
    EXPECT_EQ(ran, std::vector<char>{'b'});
    const ChampSelectData* r0 = poller()->getChampSelectData(0);
    EXPECT_EQ(r0->prizes, (std::array<std::int32_t, 3>{501, 301, 201}));
    EXPECT_EQ(r0->endTime, virtualNow() + 60000);
    ASSERT_EQ(ChampionRanking::champEndTimes.size(), 2u);
    EXPECT_EQ(ChampionRanking::champEndTimes[1], virtualNow() - 1000);
    // Every reply re-arms the 15 s poll, even after a stop (the reply was in flight).
    poller()->stopRefreshChamp();
    EXPECT_FALSE(poller()->isPollingRooms());
    poller()->onChampReqFinished(0, &reply);
    EXPECT_TRUE(poller()->isPollingRooms());
    // The poll is off stage and unpaused: its timer fires 15 s later and a request is on its way.
    EXPECT_EQ(poller()->getParent(), nullptr);
    // 14.9 s stops just short of the 15 s timer and the next 0.2 s goes past it. isPollingRooms
    // follows the armed timer, so it turns false once that has fired and stays so until a reply
    // arms it again.
    t::stepSeconds(14.9);
    EXPECT_TRUE(poller()->isPollingRooms());
    t::stepSeconds(0.2);
    EXPECT_FALSE(poller()->isPollingRooms());
}

// Calls applyRooms directly, without a request or callback. The short list lacks the second room
// and two of the first room's percentages: 300 * 0.5 gives 150, the missing prizes become 0, and
// room 1 keeps its pool of 200.
TEST_F(TournamentPartsTest, AShortRoomListKeepsTheMissingRoomAndReadsMissingPrizesAsZero) {
    dao::SelectChampResponse full;
    full.properties = {room(100, {0.5, 0.3, 0.2}, 10000), room(200, {0.5, 0.3, 0.2}, 20000)};
    poller()->applyRooms(full);
    errors();
    dao::SelectChampResponse shortList;
    shortList.properties = {room(300, {0.5}, 30000)};
    poller()->applyRooms(shortList);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(poller()->getChampSelectData(0)->prizes, (std::array<std::int32_t, 3>{150, 0, 0}));
    EXPECT_EQ(poller()->getChampSelectData(1)->prizePool, 200);
    // champEndTimes keeps one entry per room even when the reply has fewer, so code that indexes
    // it by the selected room still finds the second.
    ASSERT_EQ(ChampionRanking::champEndTimes.size(), 2u);
    EXPECT_EQ(ChampionRanking::champEndTimes[1], poller()->getChampSelectData(1)->endTime);
}

// Adds a round with known figures for the ranking panel: 10 minutes long with 90 s left, paid
// ranks ending at 10 and a pool of 5000. Tests change these before build() or call dataRefresh()
// afterwards.
class RankingPanelTest : public TournamentPartsTest {
protected:
    void SetUp() override {
        // The base has to run first: it resets NetworkData and clears champEndTimes, which would
        // wipe the values set below.
        TournamentPartsTest::SetUp();
        NetworkData::enterChampResponse->champInfo.property.durationMinutes = 10;
        NetworkData::enterChampResponse->champInfo.property.awardRank = {1, 3, 10};
        NetworkData::refreshChampResponse->prizePool = 5000;
        NetworkData::refreshChampResponse->totalUsers = 1234;
        ChampionRanking::champEndTimes = {virtualNow() + 90000, 0};
    }
    ChampionRanking* build() {
        ChampionRanking* panel = ChampionRanking::create();
        if (panel) scene->addChild(panel);
        return panel;
    }
    // The fixed score and prize probe the rows' conversions: 1234567 is shown as 1.23M, and the
    // prize of three thousand million is above the 32-bit maximum.
    static dao::ChampJoinUser user(int rank, const std::string& name) {
        dao::ChampJoinUser u;
        u.rank = rank;
        u.userName = name;
        u.score = 1234567;
        u.prize = 3000000000LL;
        return u;
    }
};

// 90 s of a 600 s round is 15 % left, so the bar stands at 85. The pool starts 1000 below its real
// value and counts up. The bar picture is yellow with 90 s left and red with 45 s left.
TEST_F(RankingPanelTest, TheClockShowsTimeLeftOnABarThatFillsAsTheRoundRunsOut) {
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ChampionRanking::awardCount, 10);
    EXPECT_EQ(panel->getTimeLabel()->getString(), "00:01:30");
    EXPECT_STREQ(panel->getBarImage(), "champion_time_yellow.png");
    EXPECT_FLOAT_EQ(panel->getBar()->getPercentage(), 85);
    EXPECT_EQ(panel->getPlayersLabel()->getString(), "1,234");
    EXPECT_DOUBLE_EQ(panel->getPoolShown(), 4000);
    t::stepSeconds(45);
    EXPECT_STREQ(panel->getBarImage(), "champion_time_red.png");
    t::stepSeconds(30);  // the pool has rolled its 1000 over 30 s
    EXPECT_DOUBLE_EQ(panel->getPoolShown(), 5000);
    EXPECT_EQ(panel->getPoolLabel()->getString(), "5,000");
}

TEST_F(RankingPanelTest, MalformedRoundDataLeavesAUsablePanel) {
    // No room poll, no award ranks, a round of 0 minutes: the entry reply's end, 0 paid ranks, 0 % left.
    ChampionRanking::champEndTimes.clear();
    auto& property = NetworkData::enterChampResponse->champInfo.property;
    property.endTime = 500000;
    property.durationMinutes = 0;
    property.awardRank.clear();
    NetworkData::enterChampResponse->champInfo.refresh.serverTime = 440000;
    // Drops whatever was logged so far, so the three errors counted below come from building the
    // panel.
    errors();
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(errors().size(), 3u);
    // With champEndTimes empty the end comes from the entry reply: 500000 - 440000 leaves 60000
    // ms, counted from the local clock.
    EXPECT_EQ(panel->getEndTime(), virtualNow() + 60000);
    EXPECT_EQ(ChampionRanking::awardCount, 0);
    EXPECT_EQ(panel->getTimeLabel()->getString(), "00:01:00");
    EXPECT_FLOAT_EQ(panel->getBar()->getPercentage(), 100);
    t::stepSeconds(1);
    EXPECT_EQ(panel->getTimeLabel()->getString(), "00:00:59");
}

// The clock has already run out when the panel is built. Over 25 s the event may be raised once at
// the start and again after about 10 and 20 s, which makes three.
TEST_F(RankingPanelTest, ARunOutClockRaisesTimeUpAtMostOncePerTenSeconds) {
    ChampionRanking::champEndTimes = {virtualNow() - 1, 0};
    int timeUps = 0;
    auto* listener = engine::EventListenerCustom::create(ChampionRanking::kTimeUpEvent,
                                                         [&timeUps](engine::EventCustom*) { ++timeUps; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    t::stepSeconds(25);
    EXPECT_EQ(timeUps, 3);
    EXPECT_EQ(panel->getTimeLabel()->getString(), "00:00:00");
    // The callback holds a reference to the local timeUps, so it has to leave the dispatcher
    // before that variable goes out of scope.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// A rank of -1 marks an unranked player, whose entry goes to row 2 whatever its place in the list;
// with two entries this leaves row 1 hidden. Such a row shows no rank, score or circle.
TEST_F(RankingPanelTest, RowsShowTheNeighboursAndTheUnrankedPlayerInTheLastRow) {
    auto& standings = *NetworkData::refreshChampResponse;
    // Two entries, the player unranked at position 1; then three with a ranked entry at position 2.
    standings.nearbyUsers = {user(4, "Ann"), user(-1, "Me")};
    standings.selfIndex = 1;
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRow(0)->isVisible());
    EXPECT_FALSE(panel->getRow(1)->isVisible());
    RankingUser* me = panel->getRow(2);
    EXPECT_TRUE(me->isVisible());
    EXPECT_EQ(me->backgroundName(), "ranking_user_out.png");
    EXPECT_FALSE(me->getRankLabel()->isVisible());
    EXPECT_FALSE(me->getScoreLabel()->isVisible());
    EXPECT_FALSE(me->getCircle()->isVisible());
    EXPECT_EQ(panel->getRow(0)->circleName(), "ranking_circle_normal.png");
    EXPECT_EQ(panel->getRow(0)->prize, 2147483647);  // saturated

    // The player is now in the middle of the list and still lands in row 2. Rank 1 has a circle
    // picture of its own, and its number label is hidden.
    standings.nearbyUsers = {user(1, "Ann"), user(-1, "Me"), user(12, "Bob")};
    panel->dataRefresh();
    EXPECT_EQ(panel->getRow(2)->name, "Me");
    EXPECT_EQ(panel->getRow(0)->circleName(), "ranking_circle_1.png");
    EXPECT_FALSE(panel->getRow(0)->getRankLabel()->isVisible());

    // The player is ranked here, so position 2 maps to row 2. awardCount is 10: rank 11 gets the
    // circle for ranks outside the prizes, in the player's own variant, while rank 10 still counts
    // as paid.
    standings.nearbyUsers = {user(9, "A"), user(10, "B"), user(11, "C"), user(12, "D"), user(13, "E")};
    standings.selfIndex = 2;
    panel->dataRefresh();
    EXPECT_EQ(panel->getRow(2)->name, "C");
    EXPECT_EQ(panel->getRow(2)->backgroundName(), "ranking_user_me.png");
    EXPECT_EQ(panel->getRow(2)->circleName(), "ranking_circle_out_me.png");
    EXPECT_EQ(panel->getRow(1)->circleName(), "ranking_circle_normal.png");
    EXPECT_EQ(panel->getRow(0)->getScoreLabel()->getString(), "1.23M");
}

// A row waits only while it shows a Facebook-bound user whose picture has not come. Rows are
// reused, so a refresh with another user must end the wait, or a late picture could reach a row
// that now shows someone else.
TEST_F(RankingPanelTest, AnAvatarListenerEndsWithItsPictureOrTheNextRefresh) {
    auto& standings = *NetworkData::refreshChampResponse;
    dao::ChampJoinUser fb = user(2, "Fay");
    fb.bindFacebook = true;
    fb.facebookCode = "1234";
    standings.nearbyUsers = {fb};
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    RankingUser* row = panel->getRow(0);
    EXPECT_TRUE(row->waitsForAvatar());
    EXPECT_EQ(FacebookAvatarManager::getInstance()->askedFor().count("1234"), 1u);
    standings.nearbyUsers = {user(2, "Fay")};
    panel->dataRefresh();
    EXPECT_FALSE(row->waitsForAvatar());
    // The same bound user comes back, and the row has to start waiting again although it gave up
    // its earlier wait for this code.
    standings.nearbyUsers = {fb};
    panel->dataRefresh();
    EXPECT_TRUE(row->waitsForAvatar());
    FacebookAvatarManager::getInstance()->pictureArrived("1234");
    EXPECT_FALSE(row->waitsForAvatar());
}

// The rank list holds the last rank of each band, and a band starts one after the previous end:
// {1, 3, 10} gives 1, 2 to 3 and 4 to 10. A band of one rank prints a single number.
TEST_F(RankingPanelTest, ThePrizeTableShowsEachBandsRangeAndWholeCoinPrize) {
    const auto bands = ChampionPrizeInfo::bands(1000, {1, 3, 10}, {0.5, 0.3, 0.2});
    ASSERT_EQ(bands.size(), 3u);
    const std::pair<std::string, long long> expected[] = {{"#1", 500}, {"#2 to #3", 300}, {"#4 to #10", 200}};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(ChampionPrizeInfoItem::rangeText(bands[i].from, bands[i].to), expected[i].first);
        EXPECT_EQ(bands[i].amount, expected[i].second);
    }
    // The shorter list decides the rows.
    EXPECT_EQ(ChampionPrizeInfo::bands(1000, {1, 3}, {0.5, 0.3, 0.2}).size(), 2u);
    // 1001 * 0.5 = 500.5 becomes 501, the same rounding as JackpotDataManager::prizeOf, so the
    // table and the room prizes agree.
    EXPECT_EQ(ChampionPrizeInfo::bands(1001, {1}, {0.5})[0].amount, 501);
}

// Presses on tabs are dropped while the panel is sliding. Closing marks the panel closed at once,
// but the return to tab 0 and the hiding of the slider are checked after the slide has had 0.3 s
// to finish.
TEST_F(RankingPanelTest, TabsAreIgnoredWhileTheSlideOutMovesAndTheEventsOpenOrCloseIt) {
    auto& top = NetworkData::refreshChampResponse->topThreeUsers;
    top = {user(1, "A"), user(2, "B")};
    ChampionRanking* panel = build();
    ASSERT_NE(panel, nullptr);
    RankingDetail* detail = panel->getDetail();
    auto* leaders = dynamic_cast<ChampionTop3*>(detail->getContent(1));
    ASSERT_NE(leaders, nullptr);
    // Two leaders were cached before the panel was built, so the third place has nobody to show
    // and is hidden.
    EXPECT_FALSE(leaders->getItem(2)->isVisible());
    panel->clickOpenBtn(nullptr);
    detail->clickItemCallback(detail->getTabButton(1));  // still sliding in
    EXPECT_EQ(detail->getCurrentTab(), 0);
    t::stepSeconds(0.3);
    EXPECT_TRUE(detail->isOpen());
    detail->clickItemCallback(detail->getTabButton(1));
    EXPECT_EQ(detail->getCurrentTab(), 1);
    EXPECT_TRUE(detail->isTabPressed(1));
    EXPECT_FALSE(detail->isTabPressed(0));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ChampionRanking::kCloseEvent);
    EXPECT_FALSE(panel->isOpen());
    t::stepSeconds(0.3);
    EXPECT_EQ(detail->getCurrentTab(), 0);
    EXPECT_FALSE(detail->getSlider()->isVisible());
    // The end dialog's history button opens the panel on the history tab.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ChampionRanking::kShowHistoryEvent);
    EXPECT_TRUE(panel->isOpen());
    // The tab is already the history one before any step, so this event selects it directly and is
    // not held back by the slide like a press.
    EXPECT_EQ(detail->getCurrentTab(), 2);
    t::stepSeconds(1);
    EXPECT_TRUE(detail->getContent(2)->isVisible());
}

// Both ends of the window are inclusive: with 5 to 20, level 20 enters and 21 does not. An upper
// end below the lower one is ignored, so 10 and 5 admit level 50 but not 9. With 0 and 0 there is
// no restriction and no text.
TEST_F(TournamentPartsTest, TheLevelWindowDecidesWhoMayEnter) {
    const struct Case {
        int limit, upper, level;
        bool allowed;
        bool empty;
    } cases[] = {
        {10, 5, 50, true, false},  {10, 5, 9, false, false}, {0, 0, 1, true, true},
        {5, 20, 21, false, false}, {5, 20, 20, true, false}, {0, 9, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << "-" << c.upper << " at " << c.level);
        const auto w = ChampionEntryDialog::levelWindow(c.limit, c.upper, c.level);
        EXPECT_EQ(w.allowed, c.allowed);
        // The text is compared only where it must be empty; the wording of the other windows is
        // left open.
        if (c.empty) {
            EXPECT_EQ(w.text, "");
        }
    }
}

// At level 5 the player fits room 0 (1 to 9) but not room 1 (10 to 999), which gives one enabled
// and one disabled enter button. The dialog is retained so the pointer stays valid until TearDown
// releases it.
class EntryDialogTest : public TournamentPartsTest {
protected:
    void SetUp() override {
        TournamentPartsTest::SetUp();
        UserData::level = 5;
        dialog = ChampionEntryDialog::create(scene, 600);
        ASSERT_NE(dialog, nullptr);
        dialog->retain();
    }
    void TearDown() override {
        dialog->release();
        TournamentPartsTest::TearDown();
    }
    void rooms(long long end0, long long end1, double pool = 5000) {
        dao::SelectChampResponse reply;
        // With the server's clock at 0, the end times passed in are simply milliseconds from now,
        // and a negative one means the round is already over.
        reply.serverTime = 0;
        reply.properties = {room(pool, {0.5, 0.3, 0.2}, end0), room(pool, {0.5, 0.3, 0.2}, end1)};
        reply.properties[1].levelLimit = 10;
        reply.properties[1].levelUpper = 999;
        poller()->applyRooms(reply);
    }
    ChampionEntryDialog* dialog = nullptr;
};

TEST_F(EntryDialogTest, AFreshOpeningShowsTheRoomsAndRollsThePool) {
    rooms(600000, 600000);
    dialog->show();
    EXPECT_TRUE(dialog->isFresh());
    EXPECT_FALSE(dialog->getSpinner()->isVisible());
    EXPECT_EQ(dialog->getPoolLabel(0)->getString(), "4,000");
    EXPECT_TRUE(dialog->getEnterButton(0)->isEnabled());
    EXPECT_FALSE(dialog->getEnterButton(1)->isEnabled());
    EXPECT_EQ(dialog->getPrizeLabel(0, 0)->getString(), Utils::formatNumDigit(2501));
    // The roll counts the last 1000 at the pace of 30 s; every 15 s the chain rolls again from there.
    t::stepSeconds(14.9);
    EXPECT_NEAR(dialog->poolShown(0), 4000 + 1000 * 14.9 / 30, 2);
    // By now several rolls have followed each other, so the value is only bracketed: it must be
    // close to the pool and must not overshoot it.
    t::stepSeconds(60);
    EXPECT_GT(dialog->poolShown(0), 4900);
    EXPECT_LE(dialog->poolShown(0), 5000);
    // A pool that shrank shows at once, 1000 below.
    rooms(600000, 600000, 3000);
    dialog->refreshLabels();
    EXPECT_EQ(dialog->getPoolLabel(0)->getString(), "2,000");
}

// Room 1 ended a second ago, and one finished round is enough to make the opening stale although
// room 0 still runs.
TEST_F(EntryDialogTest, AStaleOpeningSpinsAndIgnoresPressesUntilTheRoomsArrive) {
    rooms(600000, -1000);
    dialog->show();
    EXPECT_FALSE(dialog->isFresh());
    EXPECT_TRUE(dialog->getSpinner()->isVisible());
    EXPECT_EQ(NetworkHelper::Impl->count_url("champ/select"), 1);
    ChampionRanking::curSelect = 0;
    dialog->clickEnterButton(dialog->getEnterButton(1));
    EXPECT_EQ(ChampionRanking::curSelect, 0);
    // While the round is over every tick asks again; the connection keeps one in flight.
    t::stepSeconds(1);
    EXPECT_EQ(NetworkHelper::Impl->count_url("champ/select"), 1);

    // Level 10 is the lowest that room 1 admits, so the press further down is decided by freshness
    // and not by the level window.
    UserData::level = 10;
    rooms(600000, 600000);
    // The rooms were already stored by the helper, so the finished request needs no reply of its
    // own. It also arms the room poll again, which the check before entering relies on.
    poller()->onChampReqFinished(0, nullptr);
    EXPECT_TRUE(dialog->isFresh());
    EXPECT_FALSE(dialog->getSpinner()->isVisible());
    // Entering goes to the venue, stops the room poll and selects the room, in that order.
    EXPECT_TRUE(poller()->isPollingRooms());
    dialog->clickEnterButton(dialog->getEnterButton(1));
    EXPECT_FALSE(poller()->isPollingRooms());
    EXPECT_EQ(ChampionRanking::curSelect, 1);
    dialog->clickCloseButton(nullptr);
    EXPECT_FALSE(dialog->isFresh());
}

// Starts from a gold balance of 1000 and no additional gold so that credited amounts can be read
// off directly. Both are static, hence the reset to 0 in TearDown.
class EndDialogTest : public TournamentPartsTest {
protected:
    void SetUp() override {
        TournamentPartsTest::SetUp();
        dialog = ChampionEndDialog::create(scene, 600);
        ASSERT_NE(dialog, nullptr);
        dialog->retain();
        UserData::gold = 1000;
        UserData::addtionGetGold = 0;
    }
    void TearDown() override {
        dialog->release();
        UserData::gold = 0;
        UserData::addtionGetGold = 0;
        TournamentPartsTest::TearDown();
    }
    ChampionEndDialog* dialog = nullptr;
};

TEST_F(EndDialogTest, EachKindShowsItsButtons) {
    using D = ChampionEndDialog;
    const struct Case {
        D::Type type;
        std::vector<int> buttons;
    } cases[] = {
        {D::ChampEnd, {D::History, D::Playing}},
        {D::HasPrize, {D::Claim}},
        {D::NoPrize, {D::Ok}},
        {D::PrizeNotClaim, {D::Claim}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        dialog->show(c.type, 5, 10);
        EXPECT_TRUE(dialog->isShowing());
        EXPECT_EQ(dialog->visibleButtons(), c.buttons);
        dialog->dismiss();
        // Gives the dismissal time to finish, so the next kind is shown on a dialog that is really
        // closed.
        t::stepSeconds(1);
        EXPECT_FALSE(dialog->isShowing());
    }
}

// Pressing Claim disables the button at once, which keeps a second press from sending another
// request. Gold changes when the reply arrives, by the amount in inum1: 1000 + 2000 = 3000.
TEST_F(EndDialogTest, AClaimIsSentOnceAndCreditsWhatTheServerPaid) {
    dialog->setRoomAndSerialID(1000, 7);
    dialog->show(ChampionEndDialog::HasPrize, 6, 2000);
    dialog->clickBtnCallback(dialog->getButton(ChampionEndDialog::Claim));
    EXPECT_FALSE(dialog->getButton(ChampionEndDialog::Claim)->isEnabled());
    EXPECT_EQ(NetworkHelper::Impl->count_url("champ/take"), 1);
    dao::SimpleResponse paid;
    paid.succeed = true;
    paid.inum1 = 2000;
    dialog->onClaimCallback(0, &paid);
    EXPECT_EQ(UserData::gold, 3000);
    EXPECT_EQ(UserData::addtionGetGold, 2000);
    // A claim beside an amount already near the limit is held there.
    UserData::addtionGetGold = 2147483000;
    dialog->onClaimCallback(0, &paid);
    EXPECT_EQ(UserData::addtionGetGold, 2147483647);
    // Sets a known balance again after the second paid reply, so the refusal below can be checked
    // against 3000.
    UserData::gold = 3000;

    t::stepSeconds(1);
    dialog->show(ChampionEndDialog::PrizeNotClaim, 500, 0);
    EXPECT_TRUE(dialog->getButton(ChampionEndDialog::Claim)->isEnabled());
    dao::SimpleResponse refused;
    refused.succeed = false;
    // A refused reply that still carries an amount: succeed decides, so the 99 must not be
    // credited.
    refused.inum1 = 99;
    dialog->onClaimCallback(0, &refused);
    EXPECT_EQ(UserData::gold, 3000);
    EXPECT_EQ(errors(), std::vector<std::string>{"claim failed"});
}

TEST_F(TournamentPartsTest, TheAlertIsShownOnceADayAndThreeTimesInAll) {
    lvtest::ScratchFolder device;
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // The path is switched before the store is reset, so the store's next use opens in the scratch
    // folder and neither reads nor changes alert counts kept elsewhere.
    engine::FileUtils::getInstance()->setWritablePath(device.path());
    engine::KeyValueStore::resetInstance();
    constexpr long long kDay = 86400000;
    long long now = 20000 * kDay + 1000;
    // Replaces the fixture's clock with one that moves only when now is changed, so the steps in
    // the loop cannot carry the alert into another day.
    engine::WallClock::setSource([&now] { return now; });
    auto* alert = ChampionAlertDialog::create(scene, 600);
    ASSERT_NE(alert, nullptr);
    alert->retain();
    int joined = 0;
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        ASSERT_FALSE(LocalData::getInstance().isChampionAlerted());
        alert->show([&joined] { ++joined; });
        EXPECT_TRUE(LocalData::getInstance().isChampionAlerted());  // not again today
        alert->clickJoin(nullptr);
        t::stepSeconds(1);
        now += kDay;
    }
    EXPECT_EQ(joined, 3);
    // The loop has already moved on to a fourth day, so the limit of three showings is what
    // answers here, not the once-a-day rule.
    EXPECT_TRUE(LocalData::getInstance().isChampionAlerted());  // the third was the last
    alert->release();
    // Pending writes must land while the scratch folder is still in place. Then the store is
    // dropped, and only after that is the old path restored, so the next store opens there.
    engine::KeyValueStore::getInstance()->waitForWrites();
    engine::KeyValueStore::resetInstance();
    engine::FileUtils::getInstance()->setWritablePath(writable);
}

}  // namespace
