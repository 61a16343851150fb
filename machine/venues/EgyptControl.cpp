/*
 * Assembles row 8 after the base init: bigicon spin object and presentation on the general screen,
 * with widget set A.
 */
#include "machine/venues/EgyptControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

EgyptControl* EgyptControl::create() { return VenueAssembly::create<EgyptControl>(); }

EgyptControl::~EgyptControl() = default;

bool EgyptControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Egypt.id); }
