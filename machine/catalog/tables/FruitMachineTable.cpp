/*
 * Fills the resource table of venue 3 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/FruitMachineTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

FruitMachineTable FruitMachineTable::Instance;

FruitMachineTable::FruitMachineTable() { init(); }

bool FruitMachineTable::init() {
    resourceDir = "game/03SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, fruitMachineGroup);
    layout[0] = {141, 141};
    layout[4] = {340, 63};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    // An extra cue beyond the screen and reel sounds, taken from this venue's own folder.
    addOwnSounds(sounds, resourceDir, {"specialwin"});
    return true;
}
