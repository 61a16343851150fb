/*
 * Fills the single table of venue 13. The constructor runs init, which sets resourceDir first
 * because the backdrop, music, preload and sound paths are all built from it.
 */
#include "machine/catalog/tables/SupermarketTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

SupermarketTable SupermarketTable::Instance;

SupermarketTable::SupermarketTable() { init(); }

bool SupermarketTable::init() {
    resourceDir = "game/13SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    // Appends to the lists, so a second init would add the group's files again.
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
