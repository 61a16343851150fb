/*
 * Fills the resource table of venue 1001, whose folder lies inside that of venue 1000.
 */
#include "machine/catalog/tables/Champion01Table.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

Champion01Table Champion01Table::Instance;

Champion01Table::Champion01Table() { init(); }

bool Champion01Table::init() {
    resourceDir = "game/1000SRC/1001SRC/";
    setBackdrops(*this);
    // Music and reel sounds come from the tournament folder, so changing them there affects this
    // venue too.
    music = std::string(tournamentFolder) + "music/bg.mp3";
    preload(*this, champion01Group);
    layout[0] = {141, 107};
    layout[4] = {199, 63};
    layout[5] = {199, 79};
    layout[6] = {199, -78};
    anchors[0] = {-32.5, 704};
    addScreenSounds(sounds, sharedFolder, tournamentFolder, Cues::reused);
    addReelSounds(sounds, tournamentFolder, Cues::reused);
    return true;
}
