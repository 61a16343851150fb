#pragma once

#include <string>

// The player's Facebook identity as the host reported it. Static members only; engine thread only.
class FacebookManager {
public:
    // The signed-in account's id and display name; empty while signed out.
    static std::string userId;
    static std::string userName;
    // The friend list JSON text the host handed over.
    static std::string friendsInfo;
    static bool isFacebookLogon;
};
