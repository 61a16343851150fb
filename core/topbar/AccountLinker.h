#pragma once

#include <functional>
#include <string>

namespace engine {
class Ref;
}

// Links the game account to the signed-in Facebook or Google+ account through "register", and runs
// the questions that follow: switch to the account already linked there, or make a new game account.
// The player's identity changes only once the server has accepted the change.
class AccountLinker {
public:
    // A signed-in social account as the host reported it; empty while signed out.
    struct Identity {
        std::string id;
        std::string name;
    };
    // The social sign-in, sign-out and identity belong to the social feature and the re-login to
    // navigation, both above the top bar: the start-up shell hands them over (registerGameServices).
    struct Services {
        // Signs in (when not signed in and no sign-in runs) and calls onSignedIn once it succeeded.
        std::function<void(bool facebook, std::function<void()> onSignedIn)> logon;
        std::function<void(bool facebook)> logout;
        std::function<Identity(bool facebook)> identity;
        std::function<void(bool logoutFacebook, bool logoutGooglePlus)> reLogin;
    };
    static Services services;

    static void link(bool facebook, std::function<void()> done);
    // Set while the switch or new-account question is open.
    static bool isLinkPending() { return linkPending; }

    static constexpr const char* newAccountText =
        "The current game account has already been linked. Linking with another social media account will "
        "create a new game account. Are you sure you want to go ahead?";
    static std::string switchText(const std::string& name, int level, double gold);

private:
    static void sendBind(bool facebook, std::function<void()> done);
    static void onBindReply(bool facebook, const std::function<void()>& done);
    static void askSwitch(bool facebook, bool newAccount);
    static void sendNewAccount(bool facebook);
    static void onNewAccountReply(bool facebook, const std::string& uuid);
    static void logout(bool facebook);
    static void reLogin(bool facebook);

    static bool linkPending;
};
