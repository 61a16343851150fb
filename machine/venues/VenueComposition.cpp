/*
 * Holds the fixed table that decides which parts and touches each venue's machine gets, and looks
 * rows up by id. Rows are filled by position, so the column order must match the struct's field
 * order. Swapping two enum columns fails to compile, but swapping two flags compiles and quietly
 * changes the machine. For example, row 13 ends in no, no, yes, yes, no, which sets stackedSymbols
 * and champBonusDisplay.
 */
#include "machine/venues/VenueComposition.h"

namespace {

using S = ScreenKind;
using P = SpinKind;
using H = ShowKind;
using W = WidgetSet;
using T = PayTableLayout;

// Short names for the flags keep the table's columns narrow enough to read down.
constexpr bool no = false;
constexpr bool yes = true;

// clang-format off
constexpr VenueComposition kVenues[] = {
//   id    controller              card  screen      spin        show        widgets pay   vol  exp  stack champ rank
    {0,    "CircusTroupeControl",  no,  S::general,  P::general, H::general, W::A,   T::none, yes, no,  no,  no,  no},
    {1,    "ArcadeGameControl",    no,  S::general,  P::bigicon, H::bigicon, W::A,   T::none, no,  no,  no,  no,  no},
    {2,    "CinemaControl",        no,  S::hollow,   P::general, H::hasexp,  W::A,   T::none, no,  yes, no,  no,  no},
    {3,    "FruitMachineControl",  no,  S::general,  P::general, H::general, W::B,   T::none, no,  no,  no,  no,  no},
    {4,    "NightClubControl",     no,  S::hollow,   P::bigicon, H::bigicon, W::none,T::none, no,  no,  no,  no,  no},
    {5,    "GymnasiumControl",     no,  S::general,  P::general, H::hasexp,  W::C,   T::none, no,  yes, no,  no,  no},
    {6,    "CasinoControl",        yes, S::casino,   P::casino,  H::casino,  W::A,   T::none, no,  no,  no,  no,  no},
    {7,    "WineBarControl",       no,  S::general,  P::general, H::general, W::none,T::none, no,  no,  no,  no,  no},
    {8,    "EgyptControl",         no,  S::general,  P::bigicon, H::bigicon, W::A,   T::none, no,  no,  no,  no,  no},
    {9,    "NinjaControl",         no,  S::general,  P::ninja,   H::ninja,   W::D,   T::none, no,  no,  no,  no,  no},
    {10,   "AquariumControl",      no,  S::general,  P::general, H::general, W::none,T::none, no,  no,  no,  no,  no},
    {11,   "CruiseShipControl",    no,  S::general,  P::general, H::general, W::none,T::none, no,  no,  no,  no,  no},
    {12,   "CarnieControl",        no,  S::general,  P::general, H::general, W::F,   T::none, no,  no,  no,  yes, no},
    {13,   "SupermarketControl",   no,  S::general,  P::general, H::general, W::G,   T::G,    no,  no,  yes, yes, no},
    {14,   "GardenControl",        no,  S::garden,   P::general, H::general, W::G,   T::H,    no,  no,  no,  yes, no},
    {15,   "BlackmarketControl",   no,  S::general,  P::general, H::general, W::J,   T::none, no,  no,  yes, yes, no},
    {1000, "Champion00Control",    no,  S::champion, P::general, H::champion,W::E,   T::none, yes, no,  no,  no,  yes},
    {1001, "Champion01Control",    no,  S::champion, P::general, H::champion,W::E,   T::none, no,  no,  no,  no,  yes},
};
// clang-format on

}  // namespace

// Ids run from 0 to 15 and then jump to 1000 and 1001, so an id cannot serve as an index and the
// rows are scanned. The returned pointer refers to static storage: it stays valid for the whole
// run and must not be freed.
const VenueComposition* VenueComposition::find(int venueId) {
    for (const VenueComposition& venue : kVenues) {
        if (venue.id == venueId) return &venue;
    }
    return nullptr;
}

// The span views the static table without copying it, so it can be kept; it covers 18 rows.
std::span<const VenueComposition> VenueComposition::all() { return kVenues; }
