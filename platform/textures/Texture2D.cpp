/*
 * Builds texture records, which hold size, format and origin but no pixels, and reads an image's
 * size from the first bytes of PNG data. The format AUTO is resolved when a record is made, so a
 * later change of the default leaves existing textures as they are.
 */
#include "platform/textures/Texture2D.h"

#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<PixelFormat> defaultFormat{PixelFormat::RGBA8888};
}

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh, PixelFormat format,
                             bool placeholder) {
    auto* t = new Texture2D();
    t->path_ = path;
    t->width_ = pixelsWide;
    t->height_ = pixelsHigh;
    t->format_ = format == PixelFormat::AUTO ? getDefaultAlphaPixelFormat() : format;
    t->placeholder_ = placeholder;
    t->autorelease();
    return t;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { defaultFormat = format; }

PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultFormat; }

bool Texture2D::readPngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, type, width and height (big-endian).
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    // The cast comes before the shift because a byte of 0x80 or more, shifted by 24, would
    // overflow a signed int. Bytes 00 00 02 80 give 640.
    auto be32 = [data](std::size_t at) {
        return (static_cast<unsigned long>(data[at]) << 24) | (static_cast<unsigned long>(data[at + 1]) << 16) |
               (static_cast<unsigned long>(data[at + 2]) << 8) | static_cast<unsigned long>(data[at + 3]);
    };
    const unsigned long w = be32(16);
    const unsigned long h = be32(20);
    // Refuses zero and whatever an int can't hold. On a false return width and height keep the
    // caller's values.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
