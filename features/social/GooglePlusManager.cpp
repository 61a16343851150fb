/*
 * Keeps the Google+ sign-in state in statics and, on logout, clears it right after the host call.
 */
#include "features/social/GooglePlusManager.h"

#include "core/host/HostCall.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

namespace {
constexpr HostMethod kLogout{HostMethods::kMain, "gplo", "()V"};
}  // namespace

std::string GooglePlusManager::userId;
std::string GooglePlusManager::userName;
bool GooglePlusManager::isLogin = false;

void GooglePlusManager::logout() {
    HostCall::invoke(kLogout);
    isLogin = false;
    userId.clear();
    userName.clear();
    // Raised after the fields are cleared, so listeners that read them see the signed-out state.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(logOutEvent, nullptr);
}
