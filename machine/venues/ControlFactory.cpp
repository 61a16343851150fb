/*
 * Maps a scene id to a function that builds the matching controller, and tells beforehand whether
 * such a build has what it needs. Creation consults only the local controller table; the
 * controller's own init then reads the composition row of its venue. The assembled check consults
 * both tables and the registered part makers, so its answer depends on the screen makers having
 * been handed over first.
 */
#include "machine/venues/ControlFactory.h"

#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/venues/AquariumControl.h"
#include "machine/venues/ArcadeGameControl.h"
#include "machine/venues/BlackmarketControl.h"
#include "machine/venues/CarnieControl.h"
#include "machine/venues/Champion00Control.h"
#include "machine/venues/Champion01Control.h"
#include "machine/venues/CasinoControl.h"
#include "machine/venues/CinemaControl.h"
#include "machine/venues/CircusTroupeControl.h"
#include "machine/venues/CruiseShipControl.h"
#include "machine/venues/EgyptControl.h"
#include "machine/venues/FruitMachineControl.h"
#include "machine/venues/GardenControl.h"
#include "machine/venues/GymnasiumControl.h"
#include "machine/venues/NightClubControl.h"
#include "machine/venues/NinjaControl.h"
#include "machine/venues/SupermarketControl.h"
#include "machine/venues/VenueAssembly.h"
#include "machine/venues/WineBarControl.h"

namespace {

// One table entry: the id and a plain function pointer, so the table can be constexpr.
struct Row {
    int id;
    GameBaseControl* (*create)();
};

// Each controller's create returns its own pointer type, and function pointers do not convert
// between return types. This wrapper does the upcast, giving every entry one signature.
template <class Control>
GameBaseControl* make() {
    return Control::create();
}

// The venues with a controller; the others join as their machine parts are built.
constexpr Row kControllers[] = {
    {0, &make<CircusTroupeControl>},  {3, &make<FruitMachineControl>}, {7, &make<WineBarControl>},
    {10, &make<AquariumControl>},     {11, &make<CruiseShipControl>},  {12, &make<CarnieControl>},
    {13, &make<SupermarketControl>},  {14, &make<GardenControl>},      {15, &make<BlackmarketControl>},
    {2, &make<CinemaControl>},        {5, &make<GymnasiumControl>},    {9, &make<NinjaControl>},
    {6, &make<CasinoControl>},
    {1, &make<ArcadeGameControl>},    {4, &make<NightClubControl>},    {8, &make<EgyptControl>},
    {1000, &make<Champion00Control>}, {1001, &make<Champion01Control>},
};

// The rows are not in id order, so the search is linear. An id without a row, such as 16, gives
// null.
const Row* find(int sceneId) {
    for (const Row& row : kControllers) {
        if (row.id == sceneId) return &row;
    }
    return nullptr;
}

}  // namespace

GameBaseControl* ControlFactory::create(int sceneId) {
    const Row* row = find(sceneId);
    // Both failures end in the same null and warning: no row for the id, or a create that returned
    // null.
    GameBaseControl* control = row ? row->create() : nullptr;
    if (!control) logx::warn("null control while creating, sceneId:%d", sceneId);
    return control;
}

GameBaseControl* ControlFactory::create(const SceneType& venue) { return create(venue.id); }

// Builds nothing. The composition is tested for null before it is dereferenced for the parts
// check.
bool ControlFactory::isAssembled(int sceneId) {
    const VenueComposition* venue = VenueComposition::find(sceneId);
    return find(sceneId) != nullptr && venue && VenueAssembly::hasParts(*venue);
}
