/*
 * Assembles row 14 after the base init: the garden screen, widget set G, pay-table layout H and
 * tournament-style bonus highlights.
 */
#include "machine/venues/GardenControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

GardenControl* GardenControl::create() { return VenueAssembly::create<GardenControl>(); }

GardenControl::~GardenControl() = default;

bool GardenControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Garden.id); }
