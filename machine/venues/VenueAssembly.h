#pragma once

#include <functional>
#include <map>
#include <new>

#include "machine/venues/VenueComposition.h"
#include "platform/base/Create.h"

class GameBaseControl;
class GameBaseShow;
class GameBaseSpin;
class GameBaseView;

// How every venue controller builds its machine from its composition row: the screen, the widget
// corrections, the spin object and the presentation, in that order (the spin object reads the screen
// while it initialises).
class VenueAssembly {
public:
    using ScreenMaker = std::function<GameBaseView*(GameBaseControl*)>;
    using SpinMaker = std::function<GameBaseSpin*(GameBaseControl*)>;
    using ShowMaker = std::function<GameBaseShow*(GameBaseControl*)>;

    // The screens live above the machines: the start-up shell hands their makers over at launch
    // (registerGameServices). A venue whose screen has no maker is not built (logged).
    struct Screens {
        ScreenMaker general;
        ScreenMaker hollow;
        ScreenMaker garden;
        ScreenMaker casino;
        ScreenMaker champion;
    };
    static Screens screens;

    // The machine's own spin objects and presentations, each with the venue's touches on it once
    // the controller holds it (experience words, stacked symbols, the tournament bonus display).
    struct SpinPart {
        SpinMaker make;
        std::function<void(GameBaseSpin&, const VenueComposition&)> touch;
    };
    struct ShowPart {
        ShowMaker make;
        std::function<void(GameBaseShow&, const VenueComposition&)> touch;
    };
    static std::map<SpinKind, SpinPart> spins;
    static std::map<ShowKind, ShowPart> shows;

    // What a controller's init does after its base's init: the music, the screen (with the
    // experience hint) added as a child, the widget corrections and pay-table layout, the spin object
    // (kept by reference), the presentation (a child) and the per-frame update. False at the first
    // part that cannot be made; what was made so far stays with the controller and goes with it.
    static bool assemble(GameBaseControl& control, const VenueComposition& venue);
    static bool assemble(GameBaseControl& control, int venueId);

    static const ScreenMaker& screenMaker(ScreenKind kind);
    // True when the venue's screen, spin object and presentation all have their makers.
    static bool hasParts(const VenueComposition& venue);

    // A controller's create: allocated without throwing, initialised, autoreleased; null when memory
    // is short or its init fails (the controller is then destroyed).
    template <class Control>
    static Control* create() {
        auto* control = new (std::nothrow) Control();
        return control ? engine::made(control) : nullptr;
    }
};
