#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testserver/Branches.h"

// One line of a road: a player action, a wait or a word to the embedded server.
struct RoadStep {
    enum class Action {
        Enter, Spin, Auto, Tap, Back, Wait, Scene, Expect, ExpectBalance, ServerForce, ServerClock, Bonus, ServerBonus, ServerMission,
        ServerFail
    };

    Action action = Action::Wait;
    int line = 0;          // counted from 1 in the road's text
    std::string text;      // the line as written, without the spaces around it
    int number = 0;        // enter: the venue; auto: the spins; server force: the chain's length (0: none);
                           // server mission: the spins the star still wants
    int spins = 1;         // server force: how many spins in a row reach the branch; server fail: the tries
    double seconds = 0;    // wait: virtual seconds; server clock: seconds the server's clock moves on
    std::string argument;  // tap: the path or name; scene: the name; expect: the text; server fail: the command
    testserver::Forced branch = testserver::Forced::Lose;  // server force
    bool last = false;     // bonus: the player taps the last live item instead of the first
    bool openNow = false;  // server bonus: the round is open at once in the player's venue
    bool unconfirmed = false;  // server bonus: the round's "bonus/click" is answered with succeed false
    int toWin = 0;         // server bonus
    int times = 1;         // server bonus: the round's bonus times
    std::vector<std::vector<std::int32_t>> script;  // server bonus: the lists, verbatim
};

// A road script: what the headless app does once the world map shows, one action a line. Empty lines
// and lines starting with "#" are skipped.
//
//   enter <venue>            go into the venue, as its building on the world map does
//   spin                     press the spin button once and wait until the spin has settled, an
//                            overlay waits for a button (the level-up's "collect") or a bonus game
//                            has started over the machine
//   bonus first|last         play the bonus game that runs or starts: every 0.5 s tap the first (or
//                            last) item the game takes a tap on, until the machine runs again; the
//                            result dialog closes by itself. Then the machine settles and the balance
//                            of the top bar, the player and the embedded server must agree
//   auto <N>                 hold the spin button for 1 s, let N spins settle, stop auto spin; an
//                            overlay that waits for a button ends it early; when auto spin is still
//                            on after that button, the run goes on for N more spins instead
//   tap <path or name>       a dialog's button as the transcript names it, a node path ("a/b/#3")
//                            or the name of a visible node
//   back                     the device's back key
//   wait <seconds>           let that much of the game's clock pass
//   scene <name>             wait until the scene of that name runs
//   expect "<text>"          wait until a visible text holds it
//   expect-balance           the top bar's gold, at rest, is the player's and the embedded server's
//   server force <branch> [<chain>] [x<N>]   the next spin of the venue (or the next N) reaches the
//                            branch ("FreeSpins", ...); a later force line takes the spins after
//                            those already forced
//   server clock <seconds>   the embedded server's clock moves on
//   server bonus [open] [unconfirmed] [times <N>] <win> <list>/<list>/...   the next bonus round a
//                            spin starts pays <win> and plays these lists (values split by ","; "-"
//                            an empty list) as they are; with "open" the round is open at once in the
//                            player's venue, as one left unfinished; with "unconfirmed" the server
//                            answers its end with succeed false and pays nothing; "times" sets the
//                            round's bonus times (1 without it; the card table's guess game wants 5)
//   server fail <command> [x<N>]   the command's next try (or the next N) is answered with HTTP 500
class RoadScript {
public:
    // The road read from a text; on the first line it cannot read, `error` is set to the failure line
    // and nothing is returned.
    static std::optional<RoadScript> parse(std::string_view text, std::string& error);
    // The road played when none is given (app/roads/default.road, compiled in).
    static std::string_view defaultText();
    // "road line N (`text`): why", the line the app prints before it exits.
    static std::string failure(const RoadStep& step, const std::string& why);

    const std::vector<RoadStep>& steps() const { return steps_; }
    bool empty() const { return steps_.empty(); }

private:
    std::vector<RoadStep> steps_;
};
