/*
 * Fills the resource table of venue 14 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/GardenTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

GardenTable GardenTable::Instance;

GardenTable::GardenTable() { init(); }

bool GardenTable::init() {
    resourceDir = "game/14SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, fruitMachineGroup);
    layout[0] = {141, 85};
    layout[4] = {199, 158};
    // Each added row lowers the origin by 42, about half the 85 cell height.
    layout[5] = {199, 116};
    layout[6] = {199, 74};
    anchors[0] = {130, 538};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
