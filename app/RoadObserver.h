#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DialogDelegate;
class GameBaseControl;

namespace engine {
class Node;
}

// Watches the screen after every frame and reports what a player would see change: the scene that
// runs, the start-up status line, the dialogs with their buttons, the waiting spinner, the top bar's
// gold once its counter rests and, on a machine, each reel as it comes to rest (read from its cells),
// the win counter, the lines drawn, the bets, the free-spin box and the screen's celebrations and
// overlays. The machine screen's hidden status label is no part of it. Can take a screenshot of each
// new scene.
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
    // The root node of the scene on screen, or null.
    static engine::Node* sceneRoot();
    // A dialog as the transcript shows it: its text and its visible buttons.
    static std::string describeDialog(DialogDelegate* dialog);
    // The newest open generic dialog's button of that transcript name ("OK", "Retry", ...), or null.
    static engine::Node* dialogButton(const std::string& name);
    // The machine whose scene runs now, with its screen; null elsewhere.
    static GameBaseControl* machineOnScreen();
    // What a text node shows (labels, character atlases, image-digit counters); empty for others.
    static std::optional<std::string> textOf(const engine::Node* node);
    // Whether a visible text on screen holds the text.
    static bool textVisible(const std::string& text);
    // An overlay of the machine's screen is open and waits for one of its buttons (the level-up's
    // collect or play): the presentation goes no further until the player presses one.
    static bool overlayWaitsForButton(const GameBaseControl* machine);
    // The bonus game's view on the running scene (over the machine or on its own scene), or null.
    static engine::Node* bonusOnScreen();

private:
    // What a machine screen shows, as the transcript writes it; each field is printed when it changes.
    struct MachineState {
        std::string win;
        std::string lines;
        std::string bets;
        std::string freeSpins;
        // The tournament screen's ranking panel and end-of-round dialog.
        std::string pool;
        std::string rows;
        long long roundEnd = 0;
        std::string endDialog;
    };

    void pollScene();
    void pollStatus();
    void pollDialogs();
    void pollSpinner();
    void pollTopBar();
    void pollMachine();
    void pollReels(GameBaseControl* machine);
    // The card table: its fifteen cards once they have all turned up, and the guess button.
    void pollCards(GameBaseControl* machine);
    void pollOverlays(GameBaseControl* machine);
    void pollTournament(GameBaseControl* machine);
    void pollBonus();
    void report(std::string& last, const std::string& now, const std::string& prefix);
    void screenshot();

    Sink sink_;
    std::string scene_;
    std::string status_;
    bool statusKnown_ = false;
    bool spinner_ = false;
    std::set<DialogDelegate*> open_;
    std::string openDialogText_;
    std::string gold_;
    GameBaseControl* machine_ = nullptr;  // only compared, never followed: it may be gone
    MachineState machineState_;
    bool reelsStopped_ = true;
    std::vector<bool> reelsAtRest_;
    // The cascade's result last reported as it began.
    int cascadeResult_ = 0;
    bool cardsUp_ = false;
    bool guessOffered_ = false;
    // Each overlay's last reported look while open; none while closed.
    std::map<std::string, std::optional<std::string>> overlays_;
    std::string bonusScore_;
    std::string screenshotFolder_;
    int shots_ = 0;
    int pendingShots_ = 0;
    bool shotWanted_ = false;
};
