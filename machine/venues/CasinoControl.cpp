/*
 * Runs the card controller's init in place of the reel one, then assembles the casino screen, spin
 * object and presentation.
 */
#include "machine/venues/CasinoControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

CasinoControl* CasinoControl::create() { return VenueAssembly::create<CasinoControl>(); }

CasinoControl::~CasinoControl() = default;

bool CasinoControl::init() { return AbstractCasinoControl::init() && VenueAssembly::assemble(*this, SceneType::Casino.id); }
