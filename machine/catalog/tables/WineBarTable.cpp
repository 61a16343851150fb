/*
 * Fills the single table of venue 7 as soon as it is constructed. The folder comes first since the
 * later paths start with it; the spin button sound comes from the shared folder.
 */
#include "machine/catalog/tables/WineBarTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

WineBarTable WineBarTable::Instance;

WineBarTable::WineBarTable() { init(); }

bool WineBarTable::init() {
    resourceDir = "game/07SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, circusTroupeGroup);
    layout[0] = {141, 141};
    layout[4] = {199, 63};
    layout[5] = {215, 63};
    layout[6] = {199, -78};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
