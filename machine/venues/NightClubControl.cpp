/*
 * Assembles row 4 after the base init: bigicon spin object and presentation on the hollow screen,
 * with no widget corrections.
 */
#include "machine/venues/NightClubControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

NightClubControl* NightClubControl::create() { return VenueAssembly::create<NightClubControl>(); }

NightClubControl::~NightClubControl() = default;

bool NightClubControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::NightClub.id); }
