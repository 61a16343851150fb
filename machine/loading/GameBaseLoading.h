#pragma once

#include <string>
#include <vector>

// What the current venue's loading scene preloaded, so that leaving the machine releases it.
class GameBaseLoading {
public:
    static std::vector<std::string> images;
    static std::vector<std::string> plists;

    // Drops the frames of every listed sprite sheet and empties both lists; the textures stay.
    static void Purge();
};
