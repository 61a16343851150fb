// The tournament screen's round cycle: the refresh timer and its time-up shortcut, the round change
// with its info and result replies, the end-of-round dialogs they lead to and the reminder at entry.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "platform/base/WallClock.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/log/SystemLog.h"
#include "screens/tournament/ChampionEndDialog.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/ChampionViewImpl.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace t = engine::testing;
namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Drives one ChampionViewImpl through the end of a tournament round on a clock that follows the
// director's total time, so stepping frames moves timers and time comparisons together. A test
// builds the screen, starts the round change or hands a filled-in reply straight to the screen's
// handler, then steps time and reads the dialog, the ranking panel and the recorded events. The
// screen works from static data in NetworkData, UserData, SceneType and ChampionRanking, so what a
// case depends on has to be set before build().
constexpr long long kEpoch = 1800000000000LL;
// Total time is in seconds and the result in milliseconds: 2.5 s of stepped time gives kEpoch +
// 2500. Between two calls without a stepped frame the value stays the same, which is what lets the
// tests compare end times exactly.
long long virtualNow() { return kEpoch + static_cast<long long>(engine::Director::getInstance()->getTotalTime() * 1000); }

// Taking the captured records also empties the capture, so a call reports just what was logged
// since the one before. Records of other priorities are dropped along the way.
std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& r : engine::SystemLog::takeCaptured()) {
        if (r.priority == engine::SystemLog::Priority::Error) out.push_back(r.text);
    }
    return out;
}

// Room 1000 is the scene index that SetUp selects, so these records belong to the room being
// entered.
dao::ChampHistoryItem history(int serial, long long prize, bool taken) {
    dao::ChampHistoryItem h;
    h.roomId = 1000;
    h.serialId = serial;
    h.rank = 3;
    h.prize = prize;
    h.hasGetPrize = taken;
    return h;
}

class TournamentRoundTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ScreenAdapter::InitAdaptingResolution();
        engine::WallClock::setSource(&virtualNow);
        engine::SystemLog::setCapturing(true);
        NetworkData::resetAll();
        SceneType::setCurrentIndex(1000);
        UserData::serialId = 7;
        SlotConfig::GAME_SCENE_REFRESH_TIME = 20.0f;
        ChampionRanking::curSelect = 0;
        // Ten minutes ahead is far longer than any test steps, so the round's clock does not run
        // out by itself; the time-up test sends that event by hand.
        ChampionRanking::champEndTimes = {virtualNow() + 600000, virtualNow() + 600000};
        auto& property = NetworkData::enterChampResponse->champInfo.property;
        property.durationMinutes = 30;
        // The last entry is the lowest paid rank, and the screen's paidRanks of 10 comes from it.
        property.awardRank = {1, 3, 10};
        property.awardPercent = {0.5, 0.3, 0.2};
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* event : {ChampionViewImpl::kRefreshEvent, ChampionViewImpl::kJumpEvent,
                                  ChampionViewImpl::kCloseEvent}) {
            // The callback keeps a pointer to this fixture, so each listener is stored for
            // TearDown to remove before the fixture is gone.
            listeners.push_back(engine::EventListenerCustom::create(
                event, [this, event](engine::EventCustom*) { events.push_back(event); }));
            dispatcher->addEventListenerWithFixedPriority(listeners.back(), 1);
        }
    }
    void TearDown() override {
        for (auto* l : listeners) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        NetworkHelper::Impl->cancel_all();
        NetworkHelper::BgClient->cancel_all();
        UserData::serialId = 0;
        SceneType::setCurrentIndex(0);
        NetworkData::resetAll();
        ChampionRanking::champEndTimes.clear();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
        engine::WallClock::reset();
        SceneFixture::TearDown();
    }
    // Returns null when creation fails, which callers must assert before using the screen. The
    // single frame lets the work done at entry, such as the prize reminder, finish before the
    // caller looks.
    ChampionViewImpl* build() {
        ChampionViewImpl* screen = ChampionViewImpl::create(nullptr);
        if (screen) scene->addChild(screen);
        t::stepFrames(1);
        return screen;
    }
    // Only the outcome goes into the record; its room and serial stay unset. The room 1000 and
    // serial 7 that the prize dialog is later expected to hold therefore come from elsewhere than
    // this record.
    static dao::ResultChampResponse result(bool closed, int rank, long long prize, bool taken) {
        dao::ResultChampResponse r;
        r.roomClosed = closed;
        r.lastRecord.rank = rank;
        r.lastRecord.prize = prize;
        r.lastRecord.hasGetPrize = taken;
        return r;
    }
    std::vector<engine::EventListenerCustom*> listeners;
    std::vector<std::string> events;
};

TEST_F(TournamentRoundTest, TheRefreshGoesAPeriodAfterBuildingAndTwoSecondsAfterTheClockRanOut) {
    ChampionViewImpl* screen = build();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->rankingPanel, nullptr);
    EXPECT_EQ(screen->rankingPanel->getLocalZOrder(), ChampionViewImpl::kRankingZ);
    EXPECT_EQ(screen->paidRanks, 10);
    // The one-shot timer is gone once it has sent its refresh.
    t::stepSeconds(19.9);
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    t::stepSeconds(0.2);
    EXPECT_FALSE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    // A fresh 20 s timer has to be running here: when it is gone after 2.1 s, only the time-up
    // event can have shortened it.
    screen->reScheduleRefresh();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ChampionRanking::kTimeUpEvent);
    t::stepSeconds(1.9);
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
    t::stepSeconds(0.2);
    EXPECT_FALSE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
}

TEST_F(TournamentRoundTest, ARoundChangeShowsTheEndAsksForInfoAndResultAndMovesTheClock) {
    ChampionViewImpl* screen = build();
    ASSERT_NE(screen, nullptr);
    screen->sendJumpRequest();
    EXPECT_TRUE(screen->endDialog->isShowing());
    EXPECT_EQ(screen->endDialog->getType(), ChampionEndDialog::ChampEnd);
    // The two counts are added, so this expects two requests in total over both addresses.
    EXPECT_EQ(NetworkHelper::Impl->count_url("champ/info") + NetworkHelper::Impl->count_url("champ/result"), 2);
    dao::InfoChampResponse info;
    info.property.serialId = 8;
    // End and server time are on the server's clock, and only their difference matters: 1900000 -
    // 100000 leaves 1800000 ms, or 30 minutes, which the screen adds to the local time.
    info.property.endTime = 1900000;
    info.property.awardRank = {1, 5};
    info.property.durationMinutes = 30;
    info.refresh.serverTime = 100000;
    info.refresh.prizePool = 9000;
    screen->onChampJumpFinished(0, &info);
    EXPECT_EQ(UserData::serialId, 8);
    EXPECT_EQ(screen->paidRanks, 10);  // still the ended round's
    // The new round's award table {1, 5} reaches the ranking at once, its last entry giving 5,
    // while the screen holds on to the old 10 for the result still to come.
    EXPECT_EQ(ChampionRanking::awardCount, 5);
    EXPECT_EQ(ChampionRanking::champEndTimes[0], virtualNow() + 1800000);
    EXPECT_EQ(screen->rankingPanel->getEndTime(), virtualNow() + 1800000);
    // The comparison covers the whole list, so it also shows that the standings inside the info
    // reply are not announced with a refresh event of their own.
    EXPECT_EQ(events, std::vector<std::string>{ChampionViewImpl::kJumpEvent});
    EXPECT_TRUE(screen->isScheduled(ChampionViewImpl::kRefreshKey));
}

TEST_F(TournamentRoundTest, TheResultOfTheEndedRoundLeadsToItsDialog) {
    using D = ChampionEndDialog;
    // The rows follow the order of the decision: an open room or a prize already taken ends in an
    // error, then a prize above zero gives HasPrize, a rank without a prize gives NoPrize, and
    // rank 0 gives nothing.
    const struct Case {
        const char* name;
        dao::ResultChampResponse reply;
        const char* error;      // logged instead of a dialog
        int shown;              // the dialog 4 s after the reply, -1 none
        std::pair<int, int> labels;
    } cases[] = {
        {"room still open", result(false, 5, 100, false), "room is not closed", -1, {}},
        {"prize already taken", result(true, 2, 100, true), "prize have been taked.", -1, {}},
        {"a prize to claim", result(true, 2, 3000, false), nullptr, D::HasPrize, {2, 3000}},
        {"ranked without a prize", result(true, 5, 0, false), nullptr, D::NoPrize, {5, 10}},
        {"not ranked", result(true, 0, 0, false), nullptr, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChampionViewImpl* screen = build();
        ASSERT_NE(screen, nullptr);
        screen->sendJumpRequest();
        // Throws away what building and the round change logged, so the check below sees the
        // result handler's messages alone.
        errors();
        // The handler takes a pointer to a reply it may change, and the table row is const.
        dao::ResultChampResponse reply = c.reply;
        screen->onChampResultFinished(7, &reply);
        EXPECT_EQ(errors(), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        // The round's end is dismissed at 3 s once the room is closed.
        const bool open = !reply.roomClosed;
        // 3.5 s falls between the dismissal at 3 s and the result dialog at 4 s, so a closed room
        // shows nothing at this point. The next step ends at 4.5 s, past both.
        t::stepSeconds(3.5);
        EXPECT_EQ(screen->endDialog->isShowing(), open);
        t::stepSeconds(1.0);
        // Two different dialogs satisfy this: the result's own, or the round-end dialog that an
        // open room leaves standing.
        EXPECT_EQ(screen->endDialog->isShowing(), c.shown >= 0 || open);
        if (c.shown >= 0) {
            EXPECT_EQ(screen->endDialog->getType(), c.shown);
            EXPECT_EQ(screen->resultRank, c.labels.first);
        }
        if (c.shown == D::HasPrize) {
            EXPECT_EQ(screen->resultPrize, 3000);
            EXPECT_EQ(screen->endDialog->getRoomId(), 1000);
            EXPECT_EQ(screen->endDialog->getSerialId(), 7);
        }
        // The next row needs a screen without this one's pending dialogs, no requests left over
        // and round 7 as the current one. The virtual clock is not set back and simply runs on.
        screen->removeFromParent();
        NetworkHelper::Impl->cancel_all();
        UserData::serialId = 7;
    }
}

TEST_F(TournamentRoundTest, AResultLaterThanSixSecondsClaimsEveryPrizeOfTheRoom) {
    ChampionViewImpl* screen = build();
    ASSERT_NE(screen, nullptr);
    screen->sendJumpRequest();
    // Half a second past the limit. In the test above the same reply came at once, and the dialog
    // carried the round's serial 7.
    t::stepSeconds(6.5);
    dao::ResultChampResponse reply = result(true, 2, 3000, false);
    screen->onChampResultFinished(7, &reply);
    // The wait for the dialog counts from the reply and not from the round change, hence another
    // 4.1 s.
    t::stepSeconds(4.1);
    ASSERT_EQ(screen->endDialog->getType(), ChampionEndDialog::HasPrize);
    EXPECT_EQ(screen->endDialog->getSerialId(), 0);  // "champ/take" with serial 0 takes them all
}

TEST_F(TournamentRoundTest, TheEntryRemindsOfPrizesNeverClaimed) {
    // Unclaimed records count even when their prize is zero: 500 and 0 are two of them and give
    // PrizeNotClaim, while 500 beside a claimed 900 is one and gives HasPrize. A zero on its own
    // adds up to nothing and shows no dialog.
    const struct Case {
        const char* name;
        std::vector<dao::ChampHistoryItem> histories;
        int shown;  // -1 none
        int upper;
    } cases[] = {
        {"one prize", {history(4, 500, false), history(5, 900, true)}, ChampionEndDialog::HasPrize, 3},
        {"a prize and a zero", {history(4, 500, false), history(5, 0, false)}, ChampionEndDialog::PrizeNotClaim, 500},
        {"a single zero", {history(4, 0, false)}, -1, 0},
        {"all claimed", {history(4, 500, true)}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before build(), because the reminder is decided as the screen enters.
        NetworkData::enterChampResponse->champInfo.histories = c.histories;
        ChampionViewImpl* screen = build();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->endDialog->isShowing(), c.shown >= 0);
        if (c.shown >= 0) {
            EXPECT_EQ(screen->endDialog->getType(), c.shown);
        }
        if (c.shown == ChampionEndDialog::HasPrize) {
            // Serial 4 is the unclaimed record; the claimed one, 5, must not be picked.
            EXPECT_EQ(screen->endDialog->getSerialId(), 4);
            EXPECT_EQ(screen->endDialog->getRoomId(), 1000);
        }
        screen->removeFromParent();
    }
}

TEST_F(TournamentRoundTest, ASpinStartClosesTheRankingSlideOut) {
    ChampionViewImpl* screen = build();
    ASSERT_NE(screen, nullptr);
    screen->rankingPanel->clickOpenBtn(nullptr);
    EXPECT_TRUE(screen->rankingPanel->isOpen());
    screen->onSpinStart();
    EXPECT_FALSE(screen->rankingPanel->isOpen());
    // Opening the panel adds nothing to the list, so the one close event comes from the spin
    // start.
    EXPECT_EQ(events, std::vector<std::string>{ChampionViewImpl::kCloseEvent});
}

}  // namespace
