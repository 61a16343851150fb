/*
 * Assembles row 11 after the base init: standard reel parts, with the screen's widgets and pay
 * table left where they are.
 */
#include "machine/venues/CruiseShipControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

CruiseShipControl* CruiseShipControl::create() { return VenueAssembly::create<CruiseShipControl>(); }

CruiseShipControl::~CruiseShipControl() = default;

bool CruiseShipControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::CruiseShip.id); }
