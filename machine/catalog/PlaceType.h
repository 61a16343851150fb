#pragma once

#include <string>

// A kind of place the player can be in. A place id is the kind's idBase plus the venue or bonus id,
// so id / 10000 gives the kind back and id % 10000 the venue.
class PlaceType {
public:
    PlaceType(int type, std::string name, int idBase);

    int type;
    std::string name;
    int idBase;

    static const PlaceType LUMENVALE, MISSION, GAME_SCENE, BONUS_GAME, MINI_GAME;
};
