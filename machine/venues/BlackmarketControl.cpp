/*
 * Builds the standard reel machine of row 15 after the base init succeeds, with widget set J,
 * stacked symbols and tournament-style bonus highlights.
 */
#include "machine/venues/BlackmarketControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

BlackmarketControl* BlackmarketControl::create() { return VenueAssembly::create<BlackmarketControl>(); }

BlackmarketControl::~BlackmarketControl() = default;

bool BlackmarketControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Blackmarket.id); }
