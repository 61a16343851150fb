/*
 * Fills the resource table of venue 5 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/GymnasiumTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

GymnasiumTable GymnasiumTable::Instance;

GymnasiumTable::GymnasiumTable() { init(); }

bool GymnasiumTable::init() {
    resourceDir = "game/05SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    // The names are shared with other venues; own("items.png") means game/05SRC/items.png here.
    preload(*this, fruitMachineGroup);
    layout[0] = {141, 107};
    layout[4] = {199, 63};
    layout[5] = {199, 79};
    layout[6] = {199, -78};
    anchors[0] = {-32.5, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
