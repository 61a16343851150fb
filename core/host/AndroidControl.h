#pragma once

#include <functional>
#include <string>

// Calls into the Java host's main class, and what the host told us about the app.
class AndroidControl {
public:
    static constexpr const char* defaultVersionName = "1.1.2";

    static std::string versionName;
    static std::string packageName;
    static std::function<void()> videoEndCallback;

    static void toUrl(const std::string& url);
    static void saveUuidForAndroid(const std::string& uuid);
    static void toRate();
    static void sendEmail(const std::string& identity, const std::string& message);
    // The identity text of the feedback mail for the current account.
    static std::string feedbackIdentity();
    static void hideNavigationBar();
    static bool isVideoAvailable();
    static void showVideo(const std::function<void()>& done);
    // A rewarded video ended: runs the stored callback once.
    static void videoEnd();
};
