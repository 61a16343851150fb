/*
 * Fills the resource table of venue 1 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/ArcadeGameTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

ArcadeGameTable ArcadeGameTable::Instance;

ArcadeGameTable::ArcadeGameTable() { init(); }

bool ArcadeGameTable::init() {
    resourceDir = "game/01SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, arcadeGameGroup);
    layout[0] = {142, 142};
    // The big icon's origin lies 284 below the 3-row column's, exactly two cells of 142.
    layout[1] = {194, -221};
    layout[4] = {194, 63};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
