/*
 * Fills the resource table of venue 11 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/CruiseShipTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

CruiseShipTable CruiseShipTable::Instance;

CruiseShipTable::CruiseShipTable() { init(); }

bool CruiseShipTable::init() {
    resourceDir = "game/11SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    // This group also lists a sheet in a subfolder: game/11SRC/bonus/items.png, apart from
    // game/11SRC/items.png.
    preload(*this, cruiseShipGroup);
    layout[0] = {141, 107};
    layout[4] = {199, 63};
    layout[5] = {199, 79};
    layout[6] = {199, -78};
    anchors[0] = {-32.5, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
