#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

// How a texture's pixels are kept; loading scenes choose cheaper formats for big backdrops.
enum class PixelFormat { AUTO, RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88 };

// An image as the engine holds it. Headless, only its size, format and origin are kept: the size comes
// from the PNG header, and a missing file gives a placeholder of a fixed size (lenient mode).
class Texture2D : public Ref {
public:
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format,
                             bool placeholder = false);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    // The full path it was read from, or the name asked for when it stands in for a missing file.
    const std::string& getPath() const { return path_; }
    bool isPlaceholder() const { return placeholder_; }

    // The format given to images loaded from now on; RGBA8888 by default.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // Width and height from the header of PNG data; false when the data is not a PNG.
    static bool readPngSize(const unsigned char* data, std::size_t size, int& width, int& height);

private:
    Texture2D() = default;

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool placeholder_ = false;
};

}  // namespace engine
