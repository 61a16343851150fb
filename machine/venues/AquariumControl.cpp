/*
 * Runs the base setup first and assembles the venue only if that succeeds; either failure makes
 * init return false.
 */
#include "machine/venues/AquariumControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

AquariumControl* AquariumControl::create() { return VenueAssembly::create<AquariumControl>(); }

AquariumControl::~AquariumControl() = default;

bool AquariumControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Aquarium.id); }
