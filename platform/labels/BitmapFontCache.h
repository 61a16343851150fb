#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/labels/BitmapFontConfiguration.h"

namespace engine {

// Bitmap fonts by full path, each read once (a file that does not read as a font is remembered as such).
class BitmapFontCache {
public:
    // Null when the file is missing or not a font (logged by the caller's missing-asset policy).
    static std::shared_ptr<const BitmapFontConfiguration> get(const std::string& fntFile);
    // A stand-in of fixed metrics for lenient mode: every character advances 12, lines are 24 high.
    static std::shared_ptr<const BitmapFontConfiguration> placeholder();
    static void purge();

private:
    static std::mutex mutex_;
    static std::map<std::string, std::shared_ptr<const BitmapFontConfiguration>> fonts_;
};

}  // namespace engine
