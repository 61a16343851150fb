#pragma once

#include <initializer_list>
#include <string>

#include "machine/catalog/SourceTable.h"
#include "machine/catalog/tables/PreloadGroups.h"

// The pieces the venue tables are filled from, so that each table states only what is its own.
namespace venuetables {

// Venue 0's folder holds the effects every venue shares.
inline constexpr const char* sharedFolder = "game/00SRC/";
// The second tournament venue lives inside the first one's folder and takes some files from there.
inline constexpr const char* tournamentFolder = "game/1000SRC/";

// The backdrop and overlay pictures of the folder.
void setBackdrops(SourceTable& table);

// Appends the group's files, as full paths, to the preload lists.
void preload(SourceTable& table, const PreloadGroup& group);

// Venues 0 and 1000 give each reel its own stop sound and the curtain its own closing sound; the
// others play one stop sound for every reel and close the curtain with the opening sound.
enum class Cues { distinct, reused };

// The effects of every machine screen: the spin button, the win presentation, the bonus curtain and
// the celebrations.
void addScreenSounds(MusicData::SoundMap& sounds, const std::string& spinFolder, const std::string& winFolder,
                     Cues cues);

// The effects of reels that spin, drag and settle, and of anticipation.
void addReelSounds(MusicData::SoundMap& sounds, const std::string& anticipationFolder, Cues cues);

// Effects of the venue's own, each "music/<key>.mp3" in the folder.
void addOwnSounds(MusicData::SoundMap& sounds, const std::string& folder, std::initializer_list<const char*> keys);

}  // namespace venuetables
