#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/audio/MusicData.h"
#include "platform/base/Geometry.h"

// Everything a venue's screens load from its content package: the package folder, what the loading
// scene preloads, the screen's backdrops and background animation, the reel geometry, the background
// music and the sound effects by key. One constant table per venue (see TableFactory).
struct SourceTable {
    // The venue's package folder, ending in "/"; other readers find the venue's further files under it.
    std::string resourceDir;
    // Files the loading scene preloads, full paths, in loading order.
    std::vector<std::string> images;
    std::vector<std::string> plists;
    // Behind and over the reels.
    std::string backdropImage;
    std::string overlayImage;
    // Base name of a looping animation behind the reels (".json" and ".atlas" appended), or empty.
    std::string backgroundAnimation;
    // [0] the cell size; [1] the big-icon block's origin; [1 + n] the origin of a reel column of n rows.
    std::array<engine::Vec2, 8> layout{};
    // [0] where the top-left corner of the backdrop lies on the screen; the rest is unused.
    std::array<engine::Vec2, 8> anchors{};
    std::string music;
    MusicData::SoundMap sounds;

    // The subfolder of a venue's (and a shared) folder that holds the skeletal animations: skeleton
    // files, atlases and their texture pages.
    static constexpr const char* skeletonFolder = "skeleton/";
};
