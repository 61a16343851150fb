#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/textures/Texture2D.h"

namespace engine {

// The textures loaded so far, by the name they were asked for. Engine thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file (searched on the search paths), loaded once. A missing or unreadable
    // file gives a placeholder in lenient mode and null in strict mode.
    Texture2D* addImage(const std::string& path);
    Texture2D* addImage(const std::string& path, PixelFormat format);
    // Loads off the caller's path and calls back on the engine thread at the next frame step (with
    // null when the file is missing in strict mode). The pixel format is the default one at the time
    // of the call, unless given.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback, PixelFormat format);
    // Forgets the callbacks of loads still under way.
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    // One line per texture: name, size, format.
    std::string getCachedTextureInfo() const;

private:
    TextureCache() = default;
    Texture2D* load(const std::string& path, PixelFormat format);
    // Drops the texture from the name and path indexes (not its reference).
    void unindex(Texture2D* texture);

    std::unordered_map<std::string, Texture2D*> textures_;  // by the name asked for; retained
    std::unordered_multimap<std::string, Texture2D*> byPath_;  // by the path read from
    std::map<std::string, unsigned long> pendingAsync_;
    unsigned long asyncSerial_ = 0;
};

}  // namespace engine
