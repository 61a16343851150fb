#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/RoadScript.h"

class GameBaseControl;

namespace testserver {
class TestServer;
}

// Plays a road's lines against the running game, one after the other. Every wait is bounded in the
// game's clock; a line that cannot be done is reported as "road line N (`text`): why" and ends the
// road. The machine is driven as the player drives it: its screen's spin button is pressed (and
// held for 1 s for auto spin) and its stop button pressed; on a screen without those buttons the
// road does what they do, through the controller's and the screen's entry points: the gold check and
// `onSpinStart(0, 0)` for a press, `autoSpin` on and `autoSpinStart()` for the hold, `stopAutoSpin()`.
// A spin or an auto run also ends when an overlay waits for one of its buttons, for the road to press.
class RoadPlayer {
public:
    // One frame step as the run takes them, with the screen watched after it; false when the game
    // went no further (it ended, or the run gave up on it).
    using Step = std::function<bool()>;
    using Sink = std::function<void(const std::string& line)>;

    enum class Result { Played, Failed, Stopped };

    // Limits of the waits, in seconds of the game's clock.
    static constexpr double kSceneLimit = 60;
    static constexpr double kExpectLimit = 10;
    static constexpr double kMachineLimit = 30;
    static constexpr double kSpinLimit = 60;
    // How long the spin button is held to switch auto spin on.
    static constexpr double kHoldForAuto = 1.0;
    // The bonus player's tap period, and the longest a bonus game may take.
    static constexpr double kBonusTapPeriod = 0.5;
    static constexpr double kBonusLimit = 180;

    // `server` is the embedded test server, null against any other.
    RoadPlayer(Step step, Sink sink, testserver::TestServer* server);

    Result play(const RoadScript& road);

private:
    // Each action gives the reason it could not be done, or nothing.
    using Outcome = std::optional<std::string>;

    Outcome perform(const RoadStep& step);
    Outcome enter(const RoadStep& step);
    // Venues 1000 and 1001: through the tournament entry dialog.
    Outcome enterTournament(int venue);
    Outcome tap(const RoadStep& step);
    Outcome back();
    Outcome wait(double seconds);
    Outcome scene(const std::string& name);
    Outcome expect(const std::string& text);
    Outcome expectBalance();
    Outcome spin();
    Outcome autoSpin(int spins);
    Outcome serverForce(const RoadStep& step);
    Outcome serverClock(double seconds);
    // The player's mission star in progress wants only this many more spins (tasks in other venues alike).
    Outcome serverMission(int spins);
    // Plays the bonus game on screen; with `settle`, the machine's settling and the balances after it.
    Outcome bonus(bool last, bool settle);
    Outcome serverBonus(const RoadStep& step);
    Outcome serverFail(const RoadStep& step);

    // Steps frames until the condition holds; false when the limit passed or the game stopped.
    bool stepUntil(const std::function<bool()>& condition, double limit);
    bool frame();
    // The machine on screen and at rest, waited for; the reason when there is none.
    Outcome idleMachine(GameBaseControl*& machine);
    // The spin button held for kHoldForAuto, or what the hold does.
    Outcome holdSpinButton(GameBaseControl* machine);
    // The gold check of a press of the spin button: too little gold offers coins (false).
    bool goldForBet();
    // Why a press or hold (`what`) started no spin.
    static std::string whyNoSpin(const char* what);

    Step step_;
    Sink sink_;
    testserver::TestServer* server_;
    // Per spin command, the first try that no force line has taken yet.
    std::map<std::string, int> nextUnforced_;
    bool stopped_ = false;
};
