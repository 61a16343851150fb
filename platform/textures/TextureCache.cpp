/*
 * Loads images on demand and holds one reference to each until it is removed. A request looks for
 * the name asked for, then for the full path, and only on a miss reads the file's size and makes a
 * texture or a placeholder. The async form queues the same request on the engine thread, with a
 * serial per path deciding whether its callback still runs. The path index holds bare pointers, so
 * a removal must clear it as well as the name index.
 */
#include "platform/textures/TextureCache.h"

#include <algorithm>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/director/Director.h"
#include "platform/textures/AssetPolicy.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& path) { return addImage(path, PixelFormat::AUTO); }

Texture2D* TextureCache::addImage(const std::string& path, PixelFormat format) {
    if (path.empty()) return nullptr;
    // Noted before the cache lookup, so repeated requests are reported to the policy too.
    AssetPolicy::getInstance()->noteRequested("image", path);
    // A cached texture keeps the format it was first loaded with; the format given here has no
    // effect on it.
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    Texture2D* texture = load(path, format);
    if (!texture) return nullptr;
    // The new texture is autoreleased, so the cache needs its own reference; the removal methods
    // give it back.
    texture->retain();
    textures_[path] = texture;
    // Two names can lead to one file, such as "hero.png" found on a search path and
    // "img/hero.png". Each gets its own texture, and both are listed under the same full path.
    byPath_.emplace(texture->getPath(), texture);
    return texture;
}

Texture2D* TextureCache::load(const std::string& path, PixelFormat format) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    int width = 0;
    int height = 0;
    if (!full.empty()) {
        const Data data = FileUtils::getInstance()->getDataFromFile(full);
        if (Texture2D::readPngSize(data.data(), data.size(), width, height)) {
            return Texture2D::create(full, width, height, format);
        }
        SystemLog::write(SystemLog::Priority::Warn, "engine", "not a PNG image: " + path);
    }
    // Reached both when no file was found and when the file is not a PNG. The placeholder carries
    // the name asked for as its path, since it has no file behind it.
    if (!AssetPolicy::getInstance()->reportMissing("image", path)) return nullptr;
    const int side = static_cast<int>(AssetPolicy::kPlaceholderSize);
    return Texture2D::create(path, side, side, format, true);
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    // The default format is read here, not when the queued load runs, so a change in between
    // doesn't affect this request.
    addImageAsync(path, callback, Texture2D::getDefaultAlphaPixelFormat());
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                                 PixelFormat format) {
    const unsigned long serial = ++asyncSerial_;
    pendingAsync_[path] = serial;
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, path, callback, format, serial] {
        // The map keeps the newest serial per path. With requests 1 and 2 waiting, the first sees
        // 2, still calls back and leaves the entry; the second matches it and removes it. With no
        // entry left, as after an unbind, the image is still loaded and cached but the callback is
        // skipped.
        auto it = pendingAsync_.find(path);
        const bool bound = it != pendingAsync_.end() && it->second >= serial;
        // Removed before the callback runs, so that a callback asking for the same path again
        // keeps its new entry.
        if (it != pendingAsync_.end() && it->second == serial) pendingAsync_.erase(it);
        Texture2D* texture = addImage(path, format);
        if (bound && callback) callback(texture);
    });
}

void TextureCache::unbindImageAsync(const std::string& path) { pendingAsync_.erase(path); }

void TextureCache::unbindAllImageAsync() { pendingAsync_.clear(); }

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // Also found by the full path it was read from.
    auto byPath = byPath_.find(key);
    return byPath != byPath_.end() ? byPath->second : nullptr;
}

void TextureCache::unindex(Texture2D* texture) {
    auto [first, last] = byPath_.equal_range(texture->getPath());
    for (auto it = first; it != last; ++it) {
        // Compared by pointer because other textures may be listed under the same path.
        if (it->second == texture) {
            byPath_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            // Must come before the release: unindex reads the texture's path, and the release may
            // destroy it.
            unindex(texture);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The key may also be the full path, as in the lookup.
    if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    for (auto& [name, texture] : textures_) texture->release();
    textures_.clear();
    byPath_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache's own reference is left.
        if (it->second->getReferenceCount() == 1) {
            Texture2D* texture = it->second;
            it = textures_.erase(it);
            unindex(texture);
            texture->release();
        } else {
            ++it;
        }
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    std::vector<std::string> lines;
    for (const auto& [name, texture] : textures_) {
        lines.push_back(name + " " + std::to_string(texture->getPixelsWide()) + "x" +
                        std::to_string(texture->getPixelsHigh()) + (texture->isPlaceholder() ? " placeholder" : "") + "\n");
    }
    // The map has no fixed order, so sorting makes the text the same for the same textures. A line
    // reads like "hero.png 64x32 placeholder".
    std::sort(lines.begin(), lines.end());
    std::string info;
    for (const std::string& line : lines) info += line;
    return info;
}

}  // namespace engine
