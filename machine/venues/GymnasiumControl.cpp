/*
 * Assembles row 5 after the base init: standard reels with experience words, the hasexp
 * presentation and widget set C.
 */
#include "machine/venues/GymnasiumControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

GymnasiumControl* GymnasiumControl::create() { return VenueAssembly::create<GymnasiumControl>(); }

GymnasiumControl::~GymnasiumControl() = default;

bool GymnasiumControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Gymnasium.id); }
