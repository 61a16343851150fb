#pragma once

#include <string>

// The player's Facebook identity as the host reported it, and the calls that ask the host to act on
// it. Static members only; engine thread only.
class FacebookManager {
public:
    static constexpr const char* logOutEvent = "facebookLogOut";

    // The signed-in account's id and display name; empty while signed out.
    static std::string userId;
    static std::string userName;
    // The friend list JSON text the host handed over.
    static std::string friendsInfo;
    static bool isFacebookLogon;

    // Signs out at once, without waiting for the host: the identity, the friend list and the ranking
    // are dropped, then "facebookLogOut" is raised.
    static void Logout();
    // Asks the host for the friend list; it answers through its friend-list entry point.
    static void GetFriends();

    // Asks the host to share a picture file with a text.
    static void SharePic(const std::string& path, const std::string& text);
    // Captures the screen into the download tree's "facebook/" folder and shares the picture with the
    // text; signed out, the share waits for a log-on and the account link. A failed capture shares
    // nothing.
    static void captureScreenAndShare(const std::string& text);
};
