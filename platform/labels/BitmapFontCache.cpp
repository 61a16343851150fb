#include "platform/labels/BitmapFontCache.h"

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"

namespace engine {

std::mutex BitmapFontCache::mutex_;
std::map<std::string, std::shared_ptr<const BitmapFontConfiguration>> BitmapFontCache::fonts_;

std::shared_ptr<const BitmapFontConfiguration> BitmapFontCache::get(const std::string& fntFile) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fonts_.find(fntFile);
        if (it != fonts_.end()) {
            return it->second;
        }
    }
    std::shared_ptr<const BitmapFontConfiguration> font;
    auto* files = FileUtils::getInstance();
    if (files->isFileExist(fntFile)) {
        std::string error;
        font = BitmapFontConfiguration::parse(files->getStringFromFile(fntFile), error);
        if (!font) {
            SystemLog::write(SystemLog::Priority::Error, "engine.labels", "bad bitmap font " + fntFile + ": " + error);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    fonts_[fntFile] = font;
    return font;
}

std::shared_ptr<const BitmapFontConfiguration> BitmapFontCache::placeholder() {
    static const std::shared_ptr<const BitmapFontConfiguration> font = BitmapFontConfiguration::fixed(12, 24);
    return font;
}

void BitmapFontCache::purge() {
    std::lock_guard<std::mutex> lock(mutex_);
    fonts_.clear();
}

}  // namespace engine
