/*
 * Turns the server's friends reply into two id lists, online and offline, ordered by falling
 * level, plus a map from mission node to friend. initFriendInf sends the request;
 * friendRankCallBack rebuilds the lists from NetworkData and then raises friendGetEvent. The lists
 * hold ids alone, so levels are looked up in the stored friends, with a fallback entry for unknown
 * ids.
 */
#include "features/social/FacebookFriendManager.h"

#include <algorithm>

#include "core/utils/StaticAutoRelease.h"
#include "core/utils/Utils.h"
#include "features/social/FacebookManager.h"
#include "net/NetworkData.h"
#include "net/handlers/TakeFriendsHandler.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

namespace {
constexpr std::size_t kMaxTrophies = 3;
}

FacebookFriendManager* FacebookFriendManager::_sharedInstance = nullptr;

FacebookFriendManager* FacebookFriendManager::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new FacebookFriendManager();
        _sharedInstance->init();
        // The cleanup also clears the pointer, so a later getInstance builds a new manager.
        StaticAutoRelease::Regist("FacebookFriendManager", [] {
            if (_sharedInstance != nullptr) _sharedInstance->release();
            _sharedInstance = nullptr;
        });
    }
    return _sharedInstance;
}

bool FacebookFriendManager::init() {
    fallback_.id = "0";
    fallback_.name = "BH GAMES";
    fallback_.level = 100;
    fallback_.gold = -1.0;
    fallback_.online = true;
    fallback_.hasPicture = true;
    return true;
}

void FacebookFriendManager::initFriendInf() {
    if (!FacebookManager::friendsInfo.empty()) {
        ready_ = false;
        // A failed request ends quietly; the ranking stays as it was.
        TakeFriendsHandler::send(FacebookManager::friendsInfo,
                                 [this](int status, void* data) { friendRankCallBack(status, data); }, nullptr);
        return;
    }
    ready_ = true;
    // Milliseconds to seconds: 1700000000000 becomes 1700000000.
    timeStamp_ = Utils::getCurrentTime() / 1000;
}

void FacebookFriendManager::resetAll() {
    ready_ = false;
    timeStamp_ = 0;
    friends_.clear();
    nodes_.clear();
    onlineList_.clear();
    offlineList_.clear();
}

const FriendItem* FacebookFriendManager::getFriendInfo(const std::string& id) const {
    auto it = friends_.find(id);
    return it != friends_.end() ? &it->second : &fallback_;
}

void FacebookFriendManager::insertRanked(std::vector<std::string>& list, const std::string& id) {
    const int level = getFriendInfo(id)->level;
    // Stopping at an equal level puts the newcomer ahead of its peers: 40 added to 100, 40, 20
    // lands at index 1.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::string& other) { return getFriendInfo(other)->level <= level; });
    list.insert(at, id);
}

void FacebookFriendManager::friendRankCallBack(int, void*) {
    nodes_.clear();
    onlineList_.clear();
    offlineList_.clear();
    // Signed out or without a reply, the lists stay empty, ready_ keeps its value and no event is
    // raised.
    if (!FacebookManager::isFacebookLogon || !NetworkData::friendsResponse) return;
    // The fallback entry joins the online ranking, where its level 100 keeps it ahead of friends
    // below 100.
    onlineList_.push_back(fallback_.id);
    for (const auto& info : NetworkData::friendsResponse->friendList) {
        // Filled in before insertRanked, which looks the level up by id.
        FriendItem& item = friends_[info.bindID];
        item.id = info.bindID;
        item.level = info.level;
        item.maxNode = info.maxMissionNode;
        item.currentNode = info.currentNodeID;
        item.gold = info.currGold;
        item.online = info.isOnline;
        // Five counts keep the first three; two keep both.
        item.trophies.assign(info.trophyCount.begin(),
                             info.trophyCount.begin() + static_cast<long>(std::min(kMaxTrophies, info.trophyCount.size())));
        // emplace does not overwrite, so the first friend in the reply keeps a shared node.
        nodes_.emplace(info.currentNodeID, info.bindID);
        insertRanked(item.online ? onlineList_ : offlineList_, info.bindID);
    }
    ready_ = true;
    timeStamp_ = Utils::getCurrentTime() / 1000;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(friendGetEvent, nullptr);
}
