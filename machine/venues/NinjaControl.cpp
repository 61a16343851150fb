/*
 * Assembles row 9 after the base init: ninja spin object and presentation on the general screen,
 * with widget set D.
 */
#include "machine/venues/NinjaControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

NinjaControl* NinjaControl::create() { return VenueAssembly::create<NinjaControl>(); }

NinjaControl::~NinjaControl() = default;

bool NinjaControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Ninja.id); }
