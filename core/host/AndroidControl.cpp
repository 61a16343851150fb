/*
 * Forwards app-level requests to static methods of the Java host and keeps what the host reports
 * back. Showing a video is the one two-step exchange: showVideo stores a callback, and videoEnd
 * consumes it later.
 */
#include "core/host/AndroidControl.h"

#include <cstdio>

#include "core/data/UserData.h"
#include "core/host/HostCall.h"

std::string AndroidControl::versionName = AndroidControl::defaultVersionName;
std::string AndroidControl::packageName = "com.brightharbor.lumenvale";
std::function<void()> AndroidControl::videoEndCallback;

void AndroidControl::toUrl(const std::string& url) { HostCall::invoke(HostMethods::toUrl, url); }

void AndroidControl::saveUuidForAndroid(const std::string& uuid) { HostCall::invoke(HostMethods::saveUuid, uuid); }

void AndroidControl::toRate() { HostCall::invoke(HostMethods::toRate); }

void AndroidControl::sendEmail(const std::string& identity, const std::string& message) {
    HostCall::invoke(HostMethods::sendEmail, identity, message);
}

// snprintf cuts the text at 199 characters, so an overlong uuid is shortened rather than
// overrunning the buffer.
std::string AndroidControl::feedbackIdentity() {
    char text[200];
    std::snprintf(text, sizeof text, "uid: %ld\nuuid: %s\n", UserData::uid, UserData::uuid.c_str());
    return text;
}

void AndroidControl::hideNavigationBar() { HostCall::invoke(HostMethods::hideNavigationBar); }

bool AndroidControl::isVideoAvailable() { return HostCall::result<bool>(HostMethods::isVideoAvailable, false); }

void AndroidControl::showVideo(const std::function<void()>& done) {
    // Stored before the host is asked, so an immediate report finds it. A second request replaces
    // a callback still waiting.
    videoEndCallback = done;
    HostCall::invoke(HostMethods::showVideo);
}

void AndroidControl::videoEnd() {
    if (!videoEndCallback) return;
    // Cleared before it runs, so a second report of the same video pays nothing.
    auto callback = std::move(videoEndCallback);
    // A moved-from function has an unspecified value, hence the explicit null.
    videoEndCallback = nullptr;
    callback();
}
