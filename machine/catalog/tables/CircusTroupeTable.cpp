/*
 * Fills the resource table of venue 0 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/CircusTroupeTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

CircusTroupeTable CircusTroupeTable::Instance;

// init() is virtual, but a call from the constructor runs this class's own version.
CircusTroupeTable::CircusTroupeTable() { init(); }

bool CircusTroupeTable::init() {
    resourceDir = "game/00SRC/";
    setBackdrops(*this);
    music = resourceDir + "music/bg.mp3";
    preload(*this, circusTroupeGroup);
    layout[0] = {142, 142};
    layout[4] = {195, 63};
    layout[5] = {215, 63};
    layout[6] = {199, -78};
    anchors[0] = {-32, 704};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::distinct);
    addReelSounds(sounds, resourceDir, Cues::distinct);
    return true;
}
