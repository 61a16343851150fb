#pragma once

#include <functional>
#include <set>
#include <string>

class DialogDelegate;

// Watches the screen after every frame and reports what a player would see change: the scene that
// runs, the start-up status line, the dialogs with their buttons and the waiting spinner. Can take a
// screenshot of each new scene.
class RoadObserver {
public:
    using Sink = std::function<void(const std::string& line)>;

    explicit RoadObserver(Sink sink);

    // Screenshots of every new scene go to this folder ("" for none).
    void setScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    void poll();

    const std::string& sceneName() const { return scene_; }
    bool worldMapShown() const { return scene_ == worldMapScene; }
    bool screenshotsPending() const { return pendingShots_ > 0 || shotWanted_; }
    // The text of the newest open dialog, "" when none is open.
    const std::string& openDialogText() const { return openDialogText_; }

    static constexpr const char* worldMapScene = "LumenvaleControl";
    // The name of the scene's root node: the first named child of the running scene.
    static std::string runningSceneName();
    // A dialog as the transcript shows it: its text and its visible buttons.
    static std::string describeDialog(DialogDelegate* dialog);

private:
    void pollScene();
    void pollStatus();
    void pollDialogs();
    void pollSpinner();
    void screenshot();

    Sink sink_;
    std::string scene_;
    std::string status_;
    bool statusKnown_ = false;
    bool spinner_ = false;
    std::set<DialogDelegate*> open_;
    std::string openDialogText_;
    std::string screenshotFolder_;
    int shots_ = 0;
    int pendingShots_ = 0;
    bool shotWanted_ = false;
};
