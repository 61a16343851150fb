/*
 * Defines the five place kinds, with bases 10000 apart: venue 7 as a GAME_SCENE is 20007, which
 * divides back into kind 2 and venue 7.
 */
#include "machine/catalog/PlaceType.h"

#include <utility>

PlaceType::PlaceType(int type_, std::string name_, int idBase_)
    : type(type_), name(std::move(name_)), idBase(idBase_) {}

const PlaceType PlaceType::LUMENVALE(0, "LUMENVALE", 0);
const PlaceType PlaceType::MISSION(1, "MISSION", 10000);
const PlaceType PlaceType::GAME_SCENE(2, "GAME_SCENE", 20000);
const PlaceType PlaceType::BONUS_GAME(3, "BONUS_GAME", 30000);
const PlaceType PlaceType::MINI_GAME(4, "MINI_GAME", 40000);
