/*
 * Holds the Facebook sign-in state in statics and passes sign-out, friend list and sharing
 * requests to the host through HostCall. Sharing a screenshot runs in stages: capture, then a
 * log-on if needed, then the host call.
 */
#include "features/social/FacebookManager.h"

#include <cstdio>

#include "core/host/HostCall.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "features/social/FacebookFriendManager.h"
#include "net/download/SourceManager.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

namespace {
constexpr HostMethod kLogout{HostMethods::kMain, "flo", "()V"};
constexpr HostMethod kGetFriends{HostMethods::kMain, "ff", "()V"};
// The descriptor takes two strings, matching the path and text that SharePic passes, and returns
// nothing.
constexpr HostMethod kSharePic{HostMethods::kMain, "fs", "(Ljava/lang/String;Ljava/lang/String;)V"};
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
    // Raised last, so listeners find the identity and the ranking already empty.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(logOutEvent, nullptr);
}

void FacebookManager::GetFriends() { HostCall::invoke(kGetFriends); }

void FacebookManager::SharePic(const std::string& path, const std::string& text) { HostCall::invoke(kSharePic, path, text); }

void FacebookManager::captureScreenAndShare(const std::string& text) {
    char name[64];
    // At time 1700000000000 the text "win" gives the file name "win_1700000000000.jpg".
    std::snprintf(name, sizeof name, "_%lld.jpg", Utils::getCurrentTime());
    const std::string file = SourceManager::facebookRoot + text + name;
    engine::ScreenCapture::captureScreen(
        [text](bool succeed, const std::string& path) {
            if (!succeed) return;
            // The log-on state is tested when the capture reports back, not when it was requested;
            // the lambdas hold their own copies of the strings for that later use.
            if (isFacebookLogon) {
                SharePic(path, text);
            } else {
                TopPanel::getInstance()->LogOnFacebookOrGooglePlus(true, [path, text] { SharePic(path, text); });
            }
        },
        file);
}
