/*
 * Drives the tournament round cycle on top of the standard machine screen. Refreshes form a chain
 * of single timers: each ordinary reply stores the standings, tells the panels and arms the next
 * one. A reply that announces a round change stops the chain and sends two requests, one for the
 * new round and one for the player's result in the old one. The new round's reply restarts the
 * chain, while the result's reply decides which dialog follows. jumpBusy and lastJumpSerial keep a
 * change from starting twice.
 */
#include "screens/tournament/ChampionViewImpl.h"

#include <algorithm>
#include <limits>

#include <boost/make_shared.hpp>

#include "core/data/Constant.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "net/handlers/ChampInfoHandler.h"
#include "net/handlers/ChampRefreshHandler.h"
#include "net/handlers/ChampResultHandler.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "screens/tournament/ChampionEndDialog.h"
#include "screens/tournament/ChampionRanking.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Overwrites the cached object in place once it exists, so holders of the shared pointer see the
// new standings too.
void keepStandings(const dao::RefreshChampResponse& refresh) {
    auto& standings = NetworkData::refreshChampResponse;
    if (!standings) standings = boost::make_shared<dao::RefreshChampResponse>();
    *standings = refresh;
}

// Clamps instead of cutting off high bits: 3,000,000,000 becomes 2,147,483,647 and not a negative
// prize.
std::int32_t saturated32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ChampionViewImpl* ChampionViewImpl::create(GameBaseControl* control) {
    return engine::made(new ChampionViewImpl(), [control](ChampionViewImpl* v) {
        return v->init() && v->initWithControl(control);
    });
}

// Matches the two retains in initWithControl; either pointer is still null when that method
// stopped early.
ChampionViewImpl::~ChampionViewImpl() {
    if (rankingPanel) rankingPanel->release();
    if (endDialog) endDialog->release();
}

bool ChampionViewImpl::initWithControl(GameBaseControl* owner) {
    // The standard screen arms the first refresh as its last step.
    if (!GeneralViewImpl::initWithControl(owner)) return false;
    rankingPanel = ChampionRanking::create();
    if (!rankingPanel) return false;
    rankingPanel->retain();
    addChild(rankingPanel, kRankingZ);
    endDialog = ChampionEndDialog::create(this, Constant::dialogzOrder);
    if (!endDialog) return false;
    endDialog->retain();
    paidRanks = ChampionRanking::awardCount;
    // Needs endDialog, so it can run only after the dialog has been created.
    checkPrizeNotClaim();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(ChampionRanking::kTimeUpEvent,
                                            [this](engine::EventCustom* e) { onChampTimeUp(e); }),
        this);
    return true;
}

void ChampionViewImpl::onSpinStart() {
    GeneralViewImpl::onSpinStart();
    getEventDispatcher()->dispatchCustomEvent(kCloseEvent);
}

// The serial is read when the timer fires, not when it is armed, so the request carries the round
// that is current by then. The key lets a pending refresh be cancelled.
void ChampionViewImpl::armRefresh(float delay) {
    scheduleOnce(
        [this](float) {
            ChampRefreshHandler::send(
                UserData::serialId, [this](int tag, void* data) { onChampRefreshFinished(tag, data); }, this);
        },
        delay, kRefreshKey);
}

void ChampionViewImpl::scheduleRefresh() { armRefresh(SlotConfig::GAME_SCENE_REFRESH_TIME); }

void ChampionViewImpl::reScheduleRefresh() {
    // Cancelling first leaves one pending refresh, a full period away.
    unschedule(kRefreshKey);
    scheduleRefresh();
}

void ChampionViewImpl::later(float delay, std::function<void()> work) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(work)),
                                       nullptr));
}

void ChampionViewImpl::onChampTimeUp(engine::EventCustom*) {
    // Replaces the regular refresh with an early one, so that the reply telling of the round
    // change comes soon after the clock has run out.
    unschedule(kRefreshKey);
    armRefresh(kTimeUpDelay);
}

// Replies during a round change are dropped without arming a timer, as onChampJumpFinished does
// that.
void ChampionViewImpl::onChampRefreshFinished(int tag, void* data) {
    const auto* reply = static_cast<const dao::RefreshChampResponse*>(data);
    if (jumpBusy || !reply) return;
    // A refresh sent in the round just left is an ordinary one.
    if (reply->jumpChamp && tag != lastJumpSerial) {
        sendJumpRequest();
        return;
    }
    keepStandings(*reply);
    // The cache is filled before this because listeners such as ChampionTop3 read it there. The
    // event text has to equal the constant of ChampionRanking, on which they subscribe.
    getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
    scheduleRefresh();
}

void ChampionViewImpl::showChampEndDialog() {
    const auto& entry = NetworkData::enterChampResponse;
    // Without an entry reply the dialog is given a duration of 0 minutes.
    endDialog->show(ChampionEndDialog::ChampEnd, entry ? entry->champInfo.property.durationMinutes : 0, 0);
}

// Reached from refresh replies and from the spin object, so both guards matter: the first holds
// while the new round is being fetched, the second as long as the serial is still the one already
// left.
void ChampionViewImpl::sendJumpRequest() {
    if (jumpBusy || lastJumpSerial == UserData::serialId) return;
    jumpBusy = true;
    showChampEndDialog();
    unschedule(kRefreshKey);
    // Must be stored before the result request below, which asks for this round, and before
    // onChampJumpFinished overwrites UserData::serialId. If the serial is 41, a late refresh
    // tagged 41 no longer starts another change.
    lastJumpSerial = UserData::serialId;
    later(kLeftRoundMemory, [this] { lastJumpSerial = 0; });
    ChampInfoHandler::send([this](int status, void* data) { onChampJumpFinished(status, data); }, this);
    ChampResultHandler::send(SceneType::getCurrentIndex(), lastJumpSerial,
                             [this](int serial, void* data) { onChampResultFinished(serial, data); }, this);
}

void ChampionViewImpl::onChampJumpFinished(int, void* data) {
    const auto* info = static_cast<dao::InfoChampResponse*>(data);
    if (!info) return;
    jumpBusy = false;
    keepStandings(info->refresh);
    UserData::serialId = info->property.serialId;
    // Still the ended round's: the panel takes the new round's count from the event below.
    paidRanks = ChampionRanking::awardCount;
    // Moves the server's end time onto the local clock. With a local time of 610000, an end of
    // 900000 and a server time of 600000 the result is 910000, so 300000 ms remain even though the
    // clocks differ.
    const long long end = Utils::getCurrentTime() + info->property.endTime - info->refresh.serverTime;
    // A negative selection counts as room 0, since the value is used as an index.
    const auto room = static_cast<std::size_t>(std::max(0, ChampionRanking::curSelect));
    if (room >= ChampionRanking::champEndTimes.size()) {
        logx::error("no end time of tournament room %d to move on: it is added", ChampionRanking::curSelect);
        ChampionRanking::champEndTimes.resize(room + 1, 0);
    }
    ChampionRanking::champEndTimes[room] = end;
    // Goes out after the standings, serial and end time are in place. The reply itself travels as
    // the event's data, from which ChampionWinHistory takes the new history.
    getEventDispatcher()->dispatchCustomEvent(kJumpEvent, data);
    scheduleRefresh();
}

void ChampionViewImpl::onChampResultFinished(int, void* data) {
    const auto* result = static_cast<const dao::ResultChampResponse*>(data);
    if (!result) return;
    if (!result->roomClosed) {
        logx::error("room is not closed");
        return;
    }
    // Both delays count from this reply: the round's end closes after 3 s and the result opens
    // after 4 s, leaving one second between them.
    if (endDialog->isShowing()) later(kEndDialogStay, [this] { endDialog->dismiss(); });
    resultRank = result->lastRecord.rank;
    if (result->lastRecord.prize >= 1) {
        if (result->lastRecord.hasGetPrize) {
            logx::error("prize have been taked.");
            return;
        }
        resultPrize = saturated32(result->lastRecord.prize);
        // The serial as it stands then: 0 once the change is 10 s old, which claims every prize.
        later(kResultDelay, [this] {
            endDialog->setRoomAndSerialID(SceneType::getCurrentIndex(), lastJumpSerial);
            endDialog->show(ChampionEndDialog::HasPrize, resultRank, resultPrize);
        });
        return;
    }
    // A rank of 0 or less gets no result dialog.
    if (resultRank <= 0) return;
    later(kResultDelay, [this] { endDialog->show(ChampionEndDialog::NoPrize, resultRank, paidRanks); });
}

// Adds up the prizes not yet claimed and shows nothing when the sum is 0. Unclaimed prizes of 500
// and 700 give one dialog with 1200.
void ChampionViewImpl::checkPrizeNotClaim() {
    const auto& entry = NetworkData::enterChampResponse;
    if (!entry) return;
    long long sum = 0;
    int counted = 0;
    const dao::ChampHistoryItem* last = nullptr;
    for (const auto& item : entry->champInfo.histories) {
        if (item.hasGetPrize) continue;
        ++counted;
        sum += saturated32(item.prize);
        last = &item;
    }
    if (sum <= 0) return;
    // A sum above 0 means at least one item was counted, so last is set here. Only a single item
    // can name its room and serial for the claim.
    if (counted == 1) {
        endDialog->setRoomAndSerialID(last->roomId, last->serialId);
        endDialog->show(ChampionEndDialog::HasPrize, last->rank, saturated32(last->prize));
    } else {
        endDialog->show(ChampionEndDialog::PrizeNotClaim, saturated32(sum), 0);
    }
}
