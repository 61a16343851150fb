/*
 * Fills the resource table of venue 1000 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/Champion00Table.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

Champion00Table Champion00Table::Instance;

Champion00Table::Champion00Table() { init(); }

bool Champion00Table::init() {
    // Set first because the music path and both sound calls below are built from it.
    resourceDir = "game/1000SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, champion00Group);
    layout[0] = {142, 142};
    layout[4] = {195, 63};
    layout[5] = {215, 63};
    layout[6] = {199, -78};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::distinct);
    addReelSounds(sounds, resourceDir, Cues::distinct);
    return true;
}
