/*
 * Fills the resource table of venue 15 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/BlackmarketTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

BlackmarketTable BlackmarketTable::Instance;

BlackmarketTable::BlackmarketTable() { init(); }

bool BlackmarketTable::init() {
    resourceDir = "game/15SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    // The group is shared with other venues; its own() names are looked up here under game/15SRC/.
    preload(*this, circusTroupeGroup);
    layout[0] = {140, 140};
    layout[4] = {201, 66};
    layout[5] = {215, 63};
    layout[6] = {199, -78};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
