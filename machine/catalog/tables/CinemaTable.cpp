/*
 * Fills the resource table of venue 2 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/CinemaTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

CinemaTable CinemaTable::Instance;

CinemaTable::CinemaTable() { init(); }

bool CinemaTable::init() {
    resourceDir = "game/02SRC/";
    setBackdrops(*this);
    // Gives game/02SRC/skeleton/bg, without an extension, because both ".json" and ".atlas" are
    // appended to it.
    backgroundAnimation = resourceDir + skeletonFolder + "bg";
    music = resourceDir + "music/bg.mp3";
    preload(*this, cinemaGroup);
    layout[0] = {141, 107};
    layout[4] = {204, 134};
    layout[5] = {204, 79};
    layout[6] = {204, -78};
    anchors[0] = {128.5, 556};
    addScreenSounds(sounds, sharedFolder, resourceDir, Cues::reused);
    addReelSounds(sounds, resourceDir, Cues::reused);
    return true;
}
