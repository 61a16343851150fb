/*
 * Fills the resource table of venue 4 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/NightClubTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

NightClubTable NightClubTable::Instance;

NightClubTable::NightClubTable() { init(); }

bool NightClubTable::init() {
    resourceDir = "game/04SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, nightClubGroup);
    layout[0] = {141, 83};
    layout[1] = {203, -70};
    layout[4] = {201.5, 179};
    // Two rows more than layout[4] lower the origin by 83, one cell height.
    layout[6] = {203, 96};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
