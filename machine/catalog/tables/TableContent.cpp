/*
 * Builds the file paths and sound entries that a venue table's init collects. Paths are plain
 * joins of a folder and a file name, so a table must have its resourceDir set, with the closing
 * slash, before it calls in here. Pictures land in the table's own fields and lists, sounds in the
 * map passed by the caller.
 */
#include "machine/catalog/tables/TableContent.h"

namespace venuetables {
namespace {

// Every venue effect is dropped when the player moves to another place.
void add(MusicData::SoundMap& sounds, const char* key, const std::string& folder, const std::string& file) {
    // Assigning by key means a later entry under the same key replaces the earlier one.
    sounds[key] = MusicData::music_info{folder + file, -1, true};
}

// Skeleton files lie in a subfolder of the table's folder, while tournament files ignore that
// folder altogether. With resourceDir "game/07SRC/", an own file "a.png" becomes
// "game/07SRC/a.png".
std::string pathOf(const SourceTable& table, const Name& name) {
    switch (name.under) {
        case Under::skeleton: return table.resourceDir + SourceTable::skeletonFolder + name.file;
        case Under::tournament: return std::string(tournamentFolder) + name.file;
        case Under::own: break;
    }
    return table.resourceDir + name.file;
}

}  // namespace

void setBackdrops(SourceTable& table) {
    table.backdropImage = table.resourceDir + "gamebg1.png";
    table.overlayImage = table.resourceDir + "gamebg2.png";
}

void preload(SourceTable& table, const PreloadGroup& group) {
    for (const Name& name : group.images) table.images.push_back(pathOf(table, name));
    for (const Name& name : group.plists) table.plists.push_back(pathOf(table, name));
}

void addScreenSounds(MusicData::SoundMap& sounds, const std::string& spinFolder, const std::string& winFolder,
                     Cues cues) {
    const std::string shared = sharedFolder;
    add(sounds, "spin", spinFolder, "music/click_spin.mp3");
    add(sounds, "all_wins", winFolder, "music/all_wins.mp3");
    add(sounds, "bonus_open", shared, "music/bonus_open.mp3");
    // The key exists under both cue kinds, so code that plays the closing sound need not know
    // which kind the venue has.
    add(sounds, "bonus_close", shared, cues == Cues::distinct ? "music/bonus_close.mp3" : "music/bonus_open.mp3");
    add(sounds, "big_win", shared, "music/big_win.mp3");
    add(sounds, "mega_win", shared, "music/mega_win.mp3");
    add(sounds, "five_kind", shared, "music/five_kind.mp3");
    add(sounds, "jack_pot", shared, "music/jack_pot.mp3");
    add(sounds, "freespin", shared, "music/freespin.mp3");
    add(sounds, "level_up", shared, "music/level_up.mp3");
}

void addReelSounds(MusicData::SoundMap& sounds, const std::string& anticipationFolder, Cues cues) {
    const std::string shared = sharedFolder;
    add(sounds, "wheel_tick", shared, "music/wheel_tick.mp3");
    add(sounds, "excited_begin", anticipationFolder, "music/excited_begin.mp3");
    add(sounds, "excited_ended", shared, "music/excited_ended.mp3");
    add(sounds, "line_bonus", shared, "music/line_bonus.mp3");
    const char* const keys[] = {"line0", "line1", "line2", "line3", "line4"};
    const char* const distinctFiles[] = {"music/line1.mp3", "music/line2.mp3", "music/line3.mp3",
                                         "music/line4.mp3", "music/line5.mp3"};
    for (int reel = 0; reel < 5; ++reel) {
        // Keys count from 0 and files from 1: reel 2 gets key "line2" and, with distinct cues,
        // "music/line3.mp3". With reused cues it gets "music/line1.mp3".
        add(sounds, keys[reel], shared, cues == Cues::distinct ? distinctFiles[reel] : "music/line1.mp3");
    }
}

void addOwnSounds(MusicData::SoundMap& sounds, const std::string& folder, std::initializer_list<const char*> keys) {
    for (const char* key : keys) add(sounds, key, folder, std::string("music/") + key + ".mp3");
}

}  // namespace venuetables
