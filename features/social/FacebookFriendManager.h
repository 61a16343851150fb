#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/Ref.h"

// One Facebook friend and the game state the server reported for them.
struct FriendItem {
    std::string id;
    std::string name;
    int level = 0;
    int maxNode = 0;
    int currentNode = 0;
    std::vector<int> trophies;
    double gold = 0;
    bool online = false;
    bool hasPicture = false;
};

// The player's Facebook friends, ranked from the server's "friends" reply. What the start-up road
// needs of it: the ranking request after the log-in. Engine thread only.
class FacebookFriendManager : public engine::Ref {
public:
    static constexpr const char* friendGetEvent = "facebookFriendGet";

    static FacebookFriendManager* _sharedInstance;
    static FacebookFriendManager* getInstance();

    bool init();
    // Asks the server for the friends' state when the host delivered a list; otherwise the (empty)
    // ranking is ready at once.
    void initFriendInf();
    void friendRankCallBack(int status, void* data);
    // Facebook sign-out: forgets the friends, their nodes, the ranking and its time stamp.
    void resetAll();

    bool isReady() const { return ready_; }
    long long getTimeStamp() const { return timeStamp_; }
    const std::vector<std::string>& getOnlineList() const { return onlineList_; }
    const std::vector<std::string>& getOfflineList() const { return offlineList_; }
    // Mission node index to the friend standing on it.
    const std::map<int, std::string>& getNodeMap() const { return nodes_; }
    // The stored friend, or the fallback entry for an unknown id.
    const FriendItem* getFriendInfo(const std::string& id) const;

private:
    FacebookFriendManager() = default;
    // Before the first id whose level is at most this friend's; at the end when there is none.
    void insertRanked(std::vector<std::string>& list, const std::string& id);

    std::map<std::string, FriendItem> friends_;
    FriendItem fallback_;
    std::map<int, std::string> nodes_;
    std::vector<std::string> onlineList_;
    std::vector<std::string> offlineList_;
    bool ready_ = false;
    long long timeStamp_ = 0;  // seconds since 1970 of the last ranking
};
