/*
 * Assembles row 13 after the base init: standard reel parts, widget set G, pay-table layout G,
 * stacked symbols and bonus highlights.
 */
#include "machine/venues/SupermarketControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

SupermarketControl* SupermarketControl::create() { return VenueAssembly::create<SupermarketControl>(); }

SupermarketControl::~SupermarketControl() = default;

bool SupermarketControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Supermarket.id); }
