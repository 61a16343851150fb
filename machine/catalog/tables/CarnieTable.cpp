/*
 * Fills the resource table of venue 12 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/CarnieTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

CarnieTable CarnieTable::Instance;

CarnieTable::CarnieTable() { init(); }

bool CarnieTable::init() {
    resourceDir = "game/12SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, circusTroupeGroup);
    layout[0] = {141, 141};
    layout[4] = {201, 63};
    layout[5] = {215, 63};
    // For two more rows the origin drops from 63 to -78, one cell of 141.
    layout[6] = {199, -78};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
