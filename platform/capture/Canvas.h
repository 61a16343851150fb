#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One canvas pixel, straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// An RGBA picture that the screen capture draws into: rectangles, lines, pictures and texts in the
// built-in font, with y growing downwards as in image files. Drawing outside the picture is clipped.
class Canvas {
public:
    Canvas(int width, int height, Rgba background = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba pixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Source-over blending of one pixel.
    void blend(int x, int y, Rgba colour);
    void fillRect(int x, int y, int w, int h, Rgba colour);
    void strokeRect(int x, int y, int w, int h, Rgba colour);
    void line(int x0, int y0, int x1, int y1, Rgba colour);
    // Text in the built-in font, each pixel scale x scale; lines split at "\n". Returns the width drawn.
    int text(int x, int y, const std::string& text, Rgba colour, int scale = 1);
    static int textWidth(const std::string& text, int scale = 1);
    // Draws a picture (RGBA rows of width x height) into the rectangle, scaled (nearest pixel) and with
    // its alpha multiplied by opacity (0-255).
    void image(const std::vector<uint8_t>& rgba, int width, int height, int x, int y, int w, int h, uint8_t opacity);

    // Writes a PNG; false (and logged) when the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

// Reads a PNG file into RGBA rows; false when it is missing or not a PNG.
bool readPngRgba(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace engine
