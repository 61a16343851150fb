/*
 * Logs the player in and spreads the reply over the program's shared state. The session token is
 * made before the request is built, and the reply is taken apart by small setters in a fixed
 * order. Account data comes first because the bet depends on the player's level and on the stored
 * local data. The callback runs last.
 */
#include "net/handlers/LoginHandler.h"

#include <cstdint>

#include "core/data/LocalData.h"
#include "core/data/SlotConfig.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/host/SlotHelper.h"
#include "core/utils/GeneralUtils.h"
#include "machine/catalog/SceneType.h"
#include "net/Connection.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {

constexpr int kQuit = 2;

// The reply's optional numbers default to 0; 0 or less means "no setting" and keeps what is there
// (for libcurl a time-out of 0 would mean none at all).
void setTimeouts(net::Connection& connection, const thrift::LogonResponse& reply) {
    // Each value is tested on its own, so a reply may change one time-out and leave the other.
    if (reply.connectTimeOut > 0) connection.set_connect_timeout(reply.connectTimeOut);
    if (reply.readTimeOut > 0) connection.set_read_timeout(reply.readTimeOut);
}

void setRefreshPeriods(const thrift::LogonResponse& reply) {
    if (reply.lumenValeRefreshTime > 0) SlotConfig::LUMEN_VALE_REFRESH_TIME = static_cast<float>(reply.lumenValeRefreshTime);
    if (reply.gameSceneRefreshTime > 0) SlotConfig::GAME_SCENE_REFRESH_TIME = static_cast<float>(reply.gameSceneRefreshTime);
}

void setVipTable(const thrift::LogonResponse& reply) {
    std::vector<VipData> levels;
    for (const thrift::VipInfo& info : reply.allVips) {
        levels.push_back(VipData{info.vipPoints, info.extraLogonBonus, info.extraTimeBonus, info.extraExperience,
                                 info.extraMissionAwards, info.extraLevelUpAwards});
    }
    // The table is stored before initDatas runs, so that the manager fills itself from the new
    // levels.
    VipManager::setLogonTable(std::move(levels), reply.vipInfo.vipPoints, reply.vipInfo.vipLevel);
    // A manager already built (a login without re-login) takes the new table as well.
    VipManager::getInstance()->initDatas();
}

void setAccount(const thrift::LogonResponse& reply) {
    LocalData& local = LocalData::getInstance();
    // The reply's uid is narrowed to 32 bits, and the same narrowed number is saved locally.
    UserData::uid = static_cast<std::int32_t>(reply.uid);
    UserData::uuid = local.uuid;
    local.saveUid(UserData::uid);
    UserData::isLogin = true;
    UserData::level = reply.level;
    UserData::experience = reply.experience;
    UserData::gold = reply.gold;
    UserData::diamond = reply.diamond;
    // Any type id other than 0 turns the new experience rule on.
    UserData::useNewExperience = reply.levelCulcTypeId != 0;
    SceneType::betArray = reply.betValues;
    SceneType::betUnlock = reply.betUnlockLeves;
}

// Restores the bet stored on the device if the player's level still allows it. The highest id is
// itself allowed: with a maximum of 6, a stored 6 is kept, while 7 or -1 goes to addBetMax. It
// needs UserData::level to be set already.
void setBet() {
    const int stored = LocalData::getInstance().betId;
    if (stored < 0 || stored > SceneType::getMaxBetId(UserData::level)) {
        UserData::addBetMax();
    } else {
        UserData::betId = stored;
    }
}

}  // namespace

boost::shared_ptr<net::Protocol> LoginHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    // Must come before sendNew, which sends at once. Made here and not in onRequest, the token
    // stays the same when the request is sent again.
    UserData::sessionToken = GeneralUtils::generateUUID();
    return net::sendNew<LoginHandler>(std::move(callback), owner);
}

LoginHandler::LoginHandler() : IHandler("login", NetworkHelper::Impl.get()) {}

void LoginHandler::onRequest(const Request& p) {
    thrift::LogonRequest request;
    request.__set_uuid(UserData::uuid);
    request.__set_country(SlotHelper::getCountry());
    request.__set_language(SlotHelper::getLanguage());
    writeBody(p, request);
}

void LoginHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<thrift::LogonResponse>();
    if (!decodeReply(p, *reply)) return;
    // This slot takes the new record itself, while the three below are overwritten in place, so
    // whoever holds those records sees the new contents.
    NetworkData::logonResponse = reply;
    *NetworkData::missionInfo = reply->missionInfo;
    *NetworkData::enterLumenvaleResponse = reply->enterLumenvaleResponse;
    *NetworkData::refreshLumenvaleResponse = reply->enterLumenvaleResponse.refresh;

    setAccount(*reply);
    setRefreshPeriods(*reply);
    setTimeouts(*NetworkHelper::Impl, *reply);
    NetworkHelper::Impl->set_keep_alive(reply->keepAliveIdleTime, reply->keepAliveProbesTime);
    // The background connection gets the time-outs but no keep-alive settings.
    setTimeouts(*NetworkHelper::BgClient, *reply);
    setVipTable(*reply);
    // Stays after setAccount, which saves the uid, and before setBet, which reads betId from the
    // same LocalData.
    LocalData::getInstance().loadUserSpecialData();
    setBet();
    p->notice_listener(0, nullptr);
}

void LoginHandler::onError(const Request& p, const ErrorType& error) { NetworkHelper::showError(p, error, kQuit); }
