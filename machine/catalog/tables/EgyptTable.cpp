/*
 * Fills the resource table of venue 8 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/EgyptTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

EgyptTable EgyptTable::Instance;

EgyptTable::EgyptTable() { init(); }

bool EgyptTable::init() {
    resourceDir = "game/08SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, egyptGroup);
    layout[0] = {141, 141};
    // The big icon starts 282 below the 3-row column, two cells of 141.
    layout[1] = {197, -219};
    layout[4] = {197, 63};
    anchors[0] = {-33, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
