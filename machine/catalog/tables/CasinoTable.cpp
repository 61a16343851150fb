/*
 * Fills the resource table of venue 6 once, when its static instance is constructed.
 */
#include "machine/catalog/tables/CasinoTable.h"

#include "machine/catalog/tables/TableContent.h"

using namespace venuetables;

CasinoTable CasinoTable::Instance;

CasinoTable::CasinoTable() { init(); }

bool CasinoTable::init() {
    resourceDir = "game/06SRC/";
    music = resourceDir + "music/bg.mp3";
    preload(*this, casinoGroup);
    layout[0] = {142, 142};
    layout[4] = {190, 63};
    layout[5] = {213, 63};
    layout[6] = {197, -78};
    // The venue's own folder is passed twice, so sharedFolder plays no part here.
    addScreenSounds(sounds, resourceDir, resourceDir, Cues::reused);
    addOwnSounds(sounds, resourceDir, {"card_flip", "card_out", "card_in"});
    return true;
}
