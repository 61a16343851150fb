#pragma once

#include <string>
#include <vector>

// The art every machine shares (celebrations, free spins, level-up, missions) that a venue's loading
// scene preloads after the venue's own.
class ResourceUtil {
public:
    // Appends the shared images and sprite sheets, with the tournament venues' ranking panel and the
    // experience venues' words, to the two lists.
    static void loadAllOtherImage(std::vector<std::string>& images, std::vector<std::string>& plists, int sceneId);
};
