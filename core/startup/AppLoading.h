#pragma once

#include <string>
#include <vector>

#include "core/loading/ILoading.h"
#include "platform/events/Event.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

// The start-up scene: checks the version, offers or forces an update, finds a server, loads the
// shared art in stages, logs in, brings the sale packages up to date, uploads pending purchases and
// opens the world map. It runs again for every re-login.
class AppLoading : public ILoading {
public:
    static constexpr const char* checkingText = "Checking version ...";
    static constexpr const char* searchingText = "Searching for an available server ...";
    static constexpr const char* loggingInText = "Logging In ...";
    static constexpr const char* noServerText = "No servers are currently available";
    static constexpr const char* forceUpdateText = "You must update to the latest version to play the game.";
    static constexpr const char* optionalUpdateText = "There's a new version of the game. Do you want to update now?";
    static constexpr int firstProbeSeconds = 30;
    static constexpr int retryProbeSeconds = 10;

    static AppLoading* create();

    bool init() override;
    void loadInit() override;
    void loadLeft() override;
    void updateBar() override;
    void loadEnded() override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    void readInfoAndCheckVersion();
    void onCheckVersionFinished(int status, void* data);
    void startLoading();
    void onCheckUrlsEnded(const std::string& root);
    void onUserLoginFinished(int status, void* data);

    engine::Label* getStatusLabel() const { return statusLabel_; }
    bool isSalesDone() const { return salesDone; }

private:
    AppLoading() = default;
    ~AppLoading() override;

    void buildArt();
    void buildFeedbackButton();
    void setStatus(const std::string& text);
    void probe(int seconds);
    void startSalesStep();
    void onUpdateDialogClosed(const std::string& offeredVersion);
    // Lets go of the top bar and fly layer of the previous start-up, once.
    void dropOldBars();

    engine::Label* statusLabel_ = nullptr;
    engine::ProgressTimer* progressBar_ = nullptr;
    bool salesDone = false;
    bool skipPending = true;
    bool oldBarsDropped_ = false;
    // The server roots of the version reply, probed again on Retry.
    std::vector<std::string> entrys_;
};
