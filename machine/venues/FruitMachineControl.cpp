/*
 * Assembles row 3 after the base init: standard reel parts, with widget set B correcting the
 * labels and the bet buttons.
 */
#include "machine/venues/FruitMachineControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

FruitMachineControl* FruitMachineControl::create() { return VenueAssembly::create<FruitMachineControl>(); }

FruitMachineControl::~FruitMachineControl() = default;

bool FruitMachineControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::FruitMachine.id); }
