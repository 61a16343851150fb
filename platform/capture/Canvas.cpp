/*
 * Draws into a flat array of RGBA bytes, four to a pixel and row by row from the top, and moves
 * such arrays to and from PNG files. Rectangles, lines, text and pictures all end in blend, which
 * checks the bounds and mixes one pixel, so shapes may reach past the edges. Rectangles and
 * pictures also cut their loops to the canvas beforehand, which saves visiting pixels that blend
 * would drop. Text is made of small filled rectangles, one for each lit dot of a glyph.
 */
#include "platform/capture/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/capture/TinyFont.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {

void logError(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Error, "engine.capture", text);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// Sizes below 1 are raised to 1, so the buffer is never empty. Its length is computed from width_
// and height_, which works because they are declared before pixels_.
Canvas::Canvas(int width, int height, Rgba background)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<size_t>(width_) * height_ * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = background.r;
        pixels_[i + 1] = background.g;
        pixels_[i + 2] = background.b;
        pixels_[i + 3] = background.a;
    }
}

// Outside the picture the answer is transparent black.
Rgba Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a == 0) {
        return;
    }
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Each colour channel is a weighted mean in whole numbers: red 200 at alpha 128 over red 100
    // gives (200 * 128 + 100 * 127) / 255 = 150. An opaque pixel stays at alpha 255.
    const int a = c.a;
    p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = static_cast<uint8_t>(std::min(255, a + p[3] * (255 - a) / 255));
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba colour) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    // The right and bottom ends are exclusive, so a width or height of zero or less leaves the
    // loops empty.
    const int x1 = std::min(width_, x + w);
    const int y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            blend(xx, yy, colour);
        }
    }
}

void Canvas::strokeRect(int x, int y, int w, int h, Rgba colour) {
    if (w <= 0 || h <= 0) {
        return;
    }
    line(x, y, x + w - 1, y, colour);
    line(x, y + h - 1, x + w - 1, y + h - 1, colour);
    // The sides leave out the top and bottom rows. In a box at least 2 wide and 3 high, a
    // translucent colour is therefore not blended twice at the corners.
    line(x, y + 1, x, y + h - 2, colour);
    line(x + w - 1, y + 1, x + w - 1, y + h - 2, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba colour) {
    // Long lines far outside the picture are cut to a sane length first.
    const int limit = 4 * std::max(width_, height_) + 16;
    // On a 100 x 50 canvas the limit is 416, so the ends stay within -416 to 416 and the loop
    // below has a bounded number of steps.
    x0 = std::clamp(x0, -limit, limit);
    x1 = std::clamp(x1, -limit, limit);
    y0 = std::clamp(y0, -limit, limit);
    y1 = std::clamp(y1, -limit, limit);
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's line: err tells whether the next step goes along x, y or both. From (0, 0) to
    // (4, 2) it starts at 2 and the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int err = dx + dy;
    for (;;) {
        blend(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Both tests must use the same e2, taken before err changes, or diagonal steps would come
        // out wrong.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

int Canvas::textWidth(const std::string& text, int scale) {
    int widest = 0;
    int current = 0;
    for (char c : text) {
        if (c == '\n') {
            current = 0;
            continue;
        }
        // Each byte counts as one glyph, the same way text moves its pen, so the two agree on
        // where a line ends.
        current += TinyFont::kAdvance * scale;
        widest = std::max(widest, current);
    }
    return widest;
}

int Canvas::text(int x, int y, const std::string& text, Rgba colour, int scale) {
    scale = std::max(1, scale);
    int penX = x;
    int penY = y;
    for (char c : text) {
        if (c == '\n') {
            penX = x;
            penY += TinyFont::kLineHeight * scale;
            continue;
        }
        for (int r = 0; r < TinyFont::kGlyphHeight; ++r) {
            const uint8_t bits = TinyFont::row(c, r);
            for (int col = 0; col < TinyFont::kGlyphWidth; ++col) {
                // Bit 0x10 is the leftmost column, so a row of 0x18 lights columns 0 and 1.
                if (bits & (0x10 >> col)) {
                    fillRect(penX + col * scale, penY + r * scale, scale, scale, colour);
                }
            }
        }
        penX += TinyFont::kAdvance * scale;
    }
    return textWidth(text, scale);
}

void Canvas::image(const std::vector<uint8_t>& rgba, int width, int height, int x, int y, int w, int h,
                   uint8_t opacity) {
    // A buffer too short for its stated size draws nothing, since the loop below indexes it
    // without further checks.
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        return;
    }
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w);
    const int y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        // The offset is taken from the unclipped y, so a picture partly off the canvas keeps its
        // scale. Two rows stretched to 4 are read as 0, 0, 1, 1; the 64-bit product can not
        // overflow.
        const int sy = static_cast<int>(static_cast<long long>(yy - y) * height / h);
        for (int xx = x0; xx < x1; ++xx) {
            const int sx = static_cast<int>(static_cast<long long>(xx - x) * width / w);
            const uint8_t* p = &rgba[(static_cast<size_t>(sy) * width + sx) * 4];
            blend(xx, yy, {p[0], p[1], p[2], static_cast<uint8_t>(p[3] * opacity / 255)});
        }
    }
}

bool Canvas::savePng(const std::string& path) const {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        logError("can not write " + path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One branch serves both failures, because libpng's destroy call accepts a null write struct.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports an error in any of the calls below by jumping back here, so this must be set
    // up before the first of them. The file is closed by its FilePtr.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        logError("can not encode " + path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<size_t>(y) * width_ * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readPngRgba(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Refuse absurd sizes rather than allocating them.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        png_image_free(&image);
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE is used, as it decides the bytes per pixel: 4
    // here.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A stride of 0 means tightly packed rows. If decoding fails, rgba has already been resized
    // but width and height are untouched.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace engine
