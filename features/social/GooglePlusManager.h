#pragma once

#include <string>

// The player's Google+ identity as the host reported it, and the sign-out. Static members only;
// engine thread only.
class GooglePlusManager {
public:
    static constexpr const char* logOutEvent = "googleplusLogOut";

    // The signed-in account's id and display name; empty while signed out.
    static std::string userId;
    static std::string userName;
    static bool isLogin;

    // Signs out at once, without waiting for the host, and raises "googleplusLogOut".
    static void logout();
};
