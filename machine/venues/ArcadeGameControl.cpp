/*
 * Prepares the base control, then assembles the venue onto it; init returns true only when both
 * steps succeed.
 */
#include "machine/venues/ArcadeGameControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

ArcadeGameControl* ArcadeGameControl::create() { return VenueAssembly::create<ArcadeGameControl>(); }

ArcadeGameControl::~ArcadeGameControl() = default;

bool ArcadeGameControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::ArcadeGame.id); }
