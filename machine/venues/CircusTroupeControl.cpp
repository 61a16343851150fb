/*
 * Assembles row 0 after the base init: standard reel parts with widget set A, and the music volume
 * back at 1.
 */
#include "machine/venues/CircusTroupeControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

CircusTroupeControl* CircusTroupeControl::create() { return VenueAssembly::create<CircusTroupeControl>(); }

CircusTroupeControl::~CircusTroupeControl() = default;

bool CircusTroupeControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::CircusTroupe.id); }
