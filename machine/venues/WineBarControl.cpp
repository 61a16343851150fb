/*
 * Builds the wine bar's machine through VenueAssembly; init assembles the venue only once the base
 * init has succeeded.
 */
#include "machine/venues/WineBarControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

WineBarControl* WineBarControl::create() { return VenueAssembly::create<WineBarControl>(); }

WineBarControl::~WineBarControl() = default;

bool WineBarControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::WineBar.id); }
