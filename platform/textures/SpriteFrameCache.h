#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files/Value.h"
#include "platform/textures/SpriteFrame.h"

namespace engine {

// Sprite frames by name, mostly from sheet property lists (formats 0 to 3: frame rectangle, offset,
// turned flag, untrimmed size, aliases). A sheet names its image in its metadata; without one the
// image is the sheet's name with ".png". Engine thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame of that name. A frame nobody added is logged once and gives a placeholder in lenient
    // mode, null in strict mode.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Whether a frame of that name was added (no placeholder, no log).
    bool hasSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFramesFromMap(const ValueMap& dict, Texture2D* texture, const std::string& plist);
    static std::string textureFileFor(const std::string& plist, const ValueMap& dict);
    static void readFrame(const ValueMap& data, int format, Rect& rect, bool& rotated, Vec2& offset, Size& original,
                          std::vector<std::string>& aliases);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::string> aliases_;
    std::map<std::string, std::vector<std::string>> framesOfSheet_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> placeholders_;
};

}  // namespace engine
