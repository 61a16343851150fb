#pragma once

#include <span>

// What each venue's machine is made of: the screen, spin object and presentation its controller
// creates, and the venue's own touches on them. One row per venue; the controllers read their row.
enum class ScreenKind { general, hollow, garden, casino, champion };
enum class SpinKind { general, bigicon, ninja, casino };
enum class ShowKind { general, bigicon, hasexp, casino, ninja, champion };
// The screen's widgets that a venue moves right after the screen is built.
enum class WidgetSet { none, A, B, C, D, E, F, G, J };
// The pay-table dialog's layout, for the venues whose pay table differs.
enum class PayTableLayout { none, G, H };

struct VenueComposition {
    int id;
    const char* controller;  // the controller class
    bool cardTable;          // on the card controller's base instead of the reel one
    ScreenKind screen;
    SpinKind spin;
    ShowKind show;
    WidgetSet widgets;
    PayTableLayout payTable;
    bool fullMusicVolume;     // the music volume back to 1 before the screen plays it
    bool experience;          // the experience hint on the screen and the experience words on the reels
    bool stackedSymbols;      // the spin object draws stacked symbols
    bool champBonusDisplay;   // the presentation highlights bonus symbols as the tournament does
    bool closeRankingOnTouch; // every touch closes the tournament ranking panel

    // The row of a venue, or null for an id that names none.
    static const VenueComposition* find(int venueId);
    // Every venue, in the catalogue's id order.
    static std::span<const VenueComposition> all();
};
