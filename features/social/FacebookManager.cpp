#include "features/social/FacebookManager.h"

#include "core/host/HostCall.h"
#include "features/social/FacebookFriendManager.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

namespace {
constexpr HostMethod kLogout{HostMethods::kMain, "flo", "()V"};
constexpr HostMethod kGetFriends{HostMethods::kMain, "ff", "()V"};
}  // namespace

std::string FacebookManager::userId;
std::string FacebookManager::userName;
std::string FacebookManager::friendsInfo;
bool FacebookManager::isFacebookLogon = false;

void FacebookManager::Logout() {
    HostCall::invoke(kLogout);
    isFacebookLogon = false;
    userId.clear();
    userName.clear();
    friendsInfo.clear();
    FacebookFriendManager::getInstance()->resetAll();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(logOutEvent, nullptr);
}

void FacebookManager::GetFriends() { HostCall::invoke(kGetFriends); }
