/*
 * Keeps the names of the last preload and, on purging, drops the sheets' frames before forgetting
 * which they were.
 */
#include "machine/loading/GameBaseLoading.h"

#include "platform/textures/SpriteFrameCache.h"

std::vector<std::string> GameBaseLoading::images;
std::vector<std::string> GameBaseLoading::plists;

void GameBaseLoading::Purge() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& plist : plists) frames->removeSpriteFramesFromFile(plist);
    images.clear();
    plists.clear();
}
