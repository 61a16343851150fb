#pragma once

#include <map>
#include <string>

namespace MusicData {

// One registered sound effect.
struct music_info {
    std::string path;
    int audioId = -1;  // id of its last play
    bool releasable = false;  // dropped when the player moves to another place
};

using SoundMap = std::map<std::string, music_info>;

}  // namespace MusicData
