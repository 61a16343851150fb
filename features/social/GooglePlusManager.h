#pragma once

#include <string>

// The player's Google+ identity as the host reported it. Static members only; engine thread only.
class GooglePlusManager {
public:
    // The signed-in account's id and display name; empty while signed out.
    static std::string userId;
    static std::string userName;
    static bool isLogin;
};
