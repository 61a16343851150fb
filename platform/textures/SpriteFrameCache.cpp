/*
 * Reads sprite sheets into frames kept by name, and hands them out by name or alias. Loading goes
 * from addSpriteFramesWithFile, which finds the texture, to addFramesFromMap, which has readFrame
 * decode each entry by the sheet's format. An alias leads to a frame's name, and the name to the
 * frame. framesOfSheet_ lists the names each sheet brought: its entry marks the sheet as loaded
 * and tells what to remove with it. No lock is taken here, so calls from several threads must not
 * overlap.
 */
#include "platform/textures/SpriteFrameCache.h"

#include <cstdio>

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/textures/TextureCache.h"

namespace engine {

namespace {

// "{x,y}" -> two numbers; "{{x,y},{w,h}}" -> four. Anything else reads as zeros.
Vec2 parsePoint(const std::string& text) {
    float x = 0, y = 0;
    // A space in the pattern matches any amount of white space, so "{ 10, 20 }" reads like
    // "{10,20}". A partial match such as "{10}" gives zeros, not (10, 0).
    if (std::sscanf(text.c_str(), " { %f , %f }", &x, &y) != 2) return Vec2();
    return Vec2(x, y);
}

Rect parseRect(const std::string& text) {
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return Rect();
    return Rect(x, y, w, h);
}

std::string valueText(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // A missing key gives empty text, which parsePoint and parseRect turn into zeros, so a sheet
    // may leave fields out.
    return it == map.end() ? std::string() : it->second.asString();
}

float valueFloat(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0.0f : it->second.asFloat();
}

bool valueBool(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it != map.end() && it->second.asBool();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

std::string SpriteFrameCache::textureFileFor(const std::string& plist, const ValueMap& dict) {
    std::string name;
    auto meta = dict.find("metadata");
    if (meta != dict.end()) {
        const ValueMap& m = meta->second.asValueMap();
        name = valueText(m, "textureFileName");
        if (name.empty()) name = valueText(m, "realTextureFileName");
    }
    const std::size_t slash = plist.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    // The name in the metadata is relative to the sheet: "ui/menu.plist" naming "atlas.png" gives
    // "ui/atlas.png".
    if (!name.empty()) return folder + name;
    const std::size_t dot = plist.find_last_of('.');
    // Without a name, the sheet's extension is replaced: "ui/menu.plist" gives "ui/menu.png". A
    // dot before the last slash belongs to a folder, so "ui.v2/menu" becomes "ui.v2/menu.png".
    return (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? plist : plist.substr(0, dot)) +
           ".png";
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Noted before the loaded check, so a sheet that is already loaded is also listed when it is
    // asked for after a reset of the policy.
    AssetPolicy::getInstance()->noteRequested("plist", plist);
    if (isSpriteFramesWithFileLoaded(plist)) return;
    if (FileUtils::getInstance()->fullPathForFilename(plist).empty()) {
        AssetPolicy::getInstance()->reportMissing("plist", plist);
        return;
    }
    const ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    // The file was found, so this is logged as a bad sheet and not reported as a missing one.
    if (dict.find("frames") == dict.end()) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "not a sprite sheet: " + plist);
        return;
    }
    const std::string image = textureFile.empty() ? textureFileFor(plist, dict) : textureFile;
    Texture2D* texture = TextureCache::getInstance()->addImage(image);
    // The sheet is not yet marked as loaded here, so a later call tries again.
    if (!texture) return;
    addFramesFromMap(dict, texture, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    AssetPolicy::getInstance()->noteRequested("plist", plist);
    if (!texture || isSpriteFramesWithFileLoaded(plist)) return;
    const ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (dict.find("frames") == dict.end()) {
        // The file is not looked up first in this overload, so a map without "frames" is reported
        // as a missing plist.
        AssetPolicy::getInstance()->reportMissing("plist", plist);
        return;
    }
    addFramesFromMap(dict, texture, plist);
}

// Expects freshly made output arguments: format 0 does not write rotated, and aliases are only
// appended to.
void SpriteFrameCache::readFrame(const ValueMap& data, int format, Rect& rect, bool& rotated, Vec2& offset,
                                 Size& original, std::vector<std::string>& aliases) {
    switch (format) {
        case 0:
            rect = Rect(valueFloat(data, "x"), valueFloat(data, "y"), valueFloat(data, "width"),
                        valueFloat(data, "height"));
            offset = Vec2(valueFloat(data, "offsetX"), valueFloat(data, "offsetY"));
            original = Size(valueFloat(data, "originalWidth"), valueFloat(data, "originalHeight"));
            break;
        case 1:
        case 2:
            rect = parseRect(valueText(data, "frame"));
            // A format 1 entry stays unturned even if it carries the flag.
            rotated = format == 2 && valueBool(data, "rotated");
            offset = parsePoint(valueText(data, "offset"));
            original = Size(parsePoint(valueText(data, "sourceSize")));
            break;
        default: {
            const Vec2 size = parsePoint(valueText(data, "spriteSize"));
            const Rect textureRect = parseRect(valueText(data, "textureRect"));
            // spriteSize wins over the size in textureRect when it is given: "{{2,2},{80,200}}"
            // with "{200,80}" gives a 200x80 rectangle at (2, 2).
            rect = Rect(textureRect.origin, size.isZero() ? textureRect.size : Size(size));
            rotated = valueBool(data, "textureRotated");
            offset = parsePoint(valueText(data, "spriteOffset"));
            original = Size(parsePoint(valueText(data, "spriteSourceSize")));
            auto it = data.find("aliases");
            if (it != data.end()) {
                for (const Value& alias : it->second.asValueVector()) aliases.push_back(alias.asString());
            }
            break;
        }
    }
    // An entry without a usable untrimmed size is taken as untrimmed, so a 200x80 rectangle gets
    // 200x80 here.
    if (original.width <= 0 || original.height <= 0) original = rect.size;
}

// The texture must not be null, since the new frame is used without a check; both callers test it
// first.
bool SpriteFrameCache::addFramesFromMap(const ValueMap& dict, Texture2D* texture, const std::string& plist) {
    int format = 0;
    auto meta = dict.find("metadata");
    // A missing, zero or negative format reads as 0, and a fraction is cut off. Format 4 is
    // refused below.
    if (meta != dict.end()) format = valueFloat(meta->second.asValueMap(), "format") > 0
                                         ? static_cast<int>(valueFloat(meta->second.asValueMap(), "format"))
                                         : 0;
    if (format < 0 || format > 3) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "unsupported sheet format in " + plist);
        return false;
    }
    // Creating this entry marks the sheet as loaded, even if all its names turn out to be taken.
    // It comes after the format check so that a refused sheet stays unmarked.
    std::vector<std::string>& names = framesOfSheet_[plist];
    for (const auto& [name, value] : dict.at("frames").asValueMap()) {
        if (frames_.count(name)) continue;  // the first sheet that names a frame keeps it
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        readFrame(value.asValueMap(), format, rect, rotated, offset, original, aliases);
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        frame->setName(name);
        frames_[name] = frame;
        // A name skipped above is not listed, so removing this sheet does not take away the frame
        // that was there first.
        names.push_back(name);
        // Unlike a frame name, an alias that is already known is pointed to the newer frame.
        for (const std::string& alias : aliases) aliases_[alias] = name;
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfSheet_.count(plist) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame that already has a name keeps it, so getName() can differ from the name it is stored
    // under. Storing replaces an earlier frame, unlike loading a sheet.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    if (frames_.count(name)) return true;
    auto alias = aliases_.find(name);
    // An alias counts only while the frame it leads to is still kept.
    return alias != aliases_.end() && frames_.count(alias->second);
}

// Tries the name, then the alias, then a placeholder. The cache keeps its own reference to what it
// returns.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    AssetPolicy::getInstance()->noteRequested("frame", name);
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        auto alias = aliases_.find(name);
        if (alias != aliases_.end()) it = frames_.find(alias->second);
    }
    if (it != frames_.end()) return it->second.get();
    if (!AssetPolicy::getInstance()->reportMissing("frame", name)) return nullptr;
    // This refers to the slot in the map, so the assignment below stores the placeholder and the
    // next miss of the name gets the same one. Placeholders stay out of frames_, so hasSpriteFrame
    // remains false and a sheet loaded later can still supply the real frame.
    RefPtr<SpriteFrame>& stand = placeholders_[name];
    if (!stand) {
        const float side = AssetPolicy::kPlaceholderSize;
        Texture2D* blank = Texture2D::create(name, static_cast<int>(side), static_cast<int>(side),
                                             PixelFormat::RGBA8888, true);
        stand = SpriteFrame::createWithTexture(blank, Rect(0, 0, side, side));
        stand->setName(name);
        stand->setPlaceholder(true);
    }
    return stand.get();
}

// Given an alias, this drops the alias and leaves the frame it leads to.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    aliases_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfSheet_.find(plist);
    if (it == framesOfSheet_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    // Must follow the erasing of the frames, because an alias goes only when its frame is no
    // longer found.
    std::erase_if(aliases_, [this](const auto& entry) { return frames_.count(entry.second) == 0; });
    // Without this entry the sheet no longer counts as loaded and can be read again.
    framesOfSheet_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    aliases_.clear();
    // Clearing the sheet lists along with the frames lets every sheet be loaded afresh.
    framesOfSheet_.clear();
    placeholders_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means that the cache's own reference is the only one left.
    std::erase_if(frames_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
    std::erase_if(aliases_, [this](const auto& entry) { return frames_.count(entry.second) == 0; });
}

}  // namespace engine
