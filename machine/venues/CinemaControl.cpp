/*
 * Assembles row 2 after the base init: the hollow screen, standard reels with experience words,
 * and the hasexp presentation.
 */
#include "machine/venues/CinemaControl.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"

CinemaControl* CinemaControl::create() { return VenueAssembly::create<CinemaControl>(); }

CinemaControl::~CinemaControl() = default;

bool CinemaControl::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Cinema.id); }
