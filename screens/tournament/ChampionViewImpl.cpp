#include "screens/tournament/ChampionViewImpl.h"

#include <boost/make_shared.hpp>

#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/handlers/ChampInfoHandler.h"
#include "net/handlers/ChampRefreshHandler.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

void keepStandings(const dao::RefreshChampResponse& refresh) {
    auto& standings = NetworkData::refreshChampResponse;
    if (!standings) standings = boost::make_shared<dao::RefreshChampResponse>();
    *standings = refresh;
}

}  // namespace

ChampionViewImpl* ChampionViewImpl::create(GameBaseControl* control) {
    return engine::made(new ChampionViewImpl(), [control](ChampionViewImpl* v) {
        return v->init() && v->initWithControl(control);
    });
}

bool ChampionViewImpl::initWithControl(GameBaseControl* owner) {
    if (!GameBaseView::initWithControl(owner)) return false;
    scheduleRefresh();
    return true;
}

void ChampionViewImpl::scheduleRefresh() {
    scheduleOnce(
        [this](float) {
            ChampRefreshHandler::send(
                UserData::serialId, [this](int tag, void* data) { onChampRefreshFinished(tag, data); }, this);
        },
        SlotConfig::GAME_SCENE_REFRESH_TIME, kRefreshKey);
}

void ChampionViewImpl::reScheduleRefresh() {
    unschedule(kRefreshKey);
    scheduleRefresh();
}

void ChampionViewImpl::onChampRefreshFinished(int tag, void* data) {
    const auto* reply = static_cast<const dao::RefreshChampResponse*>(data);
    if (jumpBusy || !reply) return;
    // A refresh sent in the round just left is an ordinary one.
    if (reply->jumpChamp && tag != lastJumpSerial) {
        sendJumpRequest();
        return;
    }
    keepStandings(*reply);
    getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
    scheduleRefresh();
}

void ChampionViewImpl::sendJumpRequest() {
    if (jumpBusy || lastJumpSerial == UserData::serialId) return;
    jumpBusy = true;
    unschedule(kRefreshKey);
    lastJumpSerial = UserData::serialId;
    runAction(engine::Sequence::create(engine::DelayTime::create(kLeftRoundMemory),
                                       engine::CallFunc::create([this] { lastJumpSerial = 0; }), nullptr));
    ChampInfoHandler::send([this](int status, void* data) { onChampJumpFinished(status, data); }, this);
}

void ChampionViewImpl::onChampJumpFinished(int, void* data) {
    const auto* info = static_cast<dao::InfoChampResponse*>(data);
    if (!info) return;
    jumpBusy = false;
    keepStandings(info->refresh);
    UserData::serialId = info->property.serialId;
    getEventDispatcher()->dispatchCustomEvent(kJumpEvent, data);
    scheduleRefresh();
}
