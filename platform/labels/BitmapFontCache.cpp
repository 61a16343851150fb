/*
 * Loads bitmap fonts on demand and shares one parsed copy among callers. get resolves the name to
 * a full path, looks that up under the lock, and on a miss reads and parses the file before
 * storing the outcome. Purging drops only the cache's own references, so fonts still held by
 * callers live on.
 */
#include "platform/labels/BitmapFontCache.h"

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"

namespace engine {

std::mutex BitmapFontCache::mutex_;
std::map<std::string, std::shared_ptr<const BitmapFontConfiguration>> BitmapFontCache::fonts_;

std::shared_ptr<const BitmapFontConfiguration> BitmapFontCache::get(const std::string& fntFile) {
    // Kept by full path, so a file that turns up later (a download) or under other search paths is read.
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fonts_.find(path);
        if (it != fonts_.end()) {
            // Null if an earlier parse failed; the file is then neither read nor logged again
            // until a purge.
            return it->second;
        }
    }
    std::string error;
    // Parsed without the lock, so slow reads don't block other lookups. Two threads may parse the
    // same file at once; the later store stays in the cache.
    std::shared_ptr<const BitmapFontConfiguration> font =
        BitmapFontConfiguration::parse(FileUtils::getInstance()->getStringFromFile(path), error);
    if (!font) {
        SystemLog::write(SystemLog::Priority::Error, "engine.labels", "bad bitmap font " + fntFile + ": " + error);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    fonts_[path] = font;
    return font;
}

std::shared_ptr<const BitmapFontConfiguration> BitmapFontCache::placeholder() {
    // Kept outside the map, so purge() leaves it alone.
    static const std::shared_ptr<const BitmapFontConfiguration> font = BitmapFontConfiguration::fixed(12, 24);
    return font;
}

void BitmapFontCache::purge() {
    std::lock_guard<std::mutex> lock(mutex_);
    fonts_.clear();
}

}  // namespace engine
