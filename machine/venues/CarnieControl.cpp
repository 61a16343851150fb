/*
 * Assembles row 12 once the base init has succeeded: standard reel parts, widget set F and
 * tournament-style bonus highlights.
 */
#include "machine/venues/CarnieControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

CarnieControl* CarnieControl::create() { return VenueAssembly::create<CarnieControl>(); }

CarnieControl::~CarnieControl() = default;

bool CarnieControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Carnie.id); }
