#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/audio/MusicData.h"

// The tag of a game's running count-up of its score: while it runs the score label is on its way.
inline constexpr int kBonusCountTag = 0x5c0e;

// What a bonus game asks of its loading curtain: the files to load for the round (and release after
// it) and the two steps the curtain hands over to. Owned by value by the game view; the curtain only
// refers to it.
struct BonusData {
    int bonusId = 0;                  // the factory's id; logs show it, the server is not told it
    std::vector<std::string> textures;
    std::vector<std::string> plists;
    MusicData::SoundMap effects;      // key -> {file, -1, releasable}
    std::function<void()> onLoaded;   // the game may be built (first hand-over)
    std::function<void()> onOpened;   // the curtain has opened again (second hand-over); may be empty
    bool networkOk = true;            // clear: the second hand-over removes the game instead

    // Adds the round's images and sprite sheets, each a path below `root`.
    void addFiles(const std::string& root, std::initializer_list<const char*> images, std::initializer_list<const char*> sheets) {
        for (const char* file : images) textures.push_back(root + file);
        for (const char* file : sheets) plists.push_back(root + file);
    }
    // Registers a sound effect the round plays by key.
    void addEffect(const std::string& key, const std::string& file) { effects[key] = {file, -1, true}; }
};
