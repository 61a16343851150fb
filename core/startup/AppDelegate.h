#pragma once

#include <string>

#include "platform/director/Application.h"

// The application object: the engine calls it at launch and when the app goes to the background and
// comes back. It owns nothing; the two server connections are statics of NetworkHelper.
class AppDelegate : public engine::Application {
public:
    // A line for testers shown on the start-up scene; emptied at every launch.
    static std::string debugText;

    AppDelegate() = default;
    // Closes the foreground and then the background connection.
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
