/*
 * Fills the resource table of venue 10 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/AquariumTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

AquariumTable AquariumTable::Instance;

AquariumTable::AquariumTable() { init(); }

bool AquariumTable::init() {
    resourceDir = "game/10SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, fruitMachineGroup);
    layout[0] = {144, 141};
    // Index 4 is 1 + 3 rows; no other column height gets an origin in this venue.
    layout[4] = {340, 63};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    addOwnSounds(sounds, resourceDir, {"specialwin"});
    return true;
}
