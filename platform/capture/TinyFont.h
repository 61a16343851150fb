#pragma once

#include <cstdint>

namespace engine {

// A small built-in bitmap font (5 x 7 pixels per character in a 6 x 9 cell) for the printable ASCII
// characters, so captured screens show their texts without any font file. Other characters draw as a
// box.
class TinyFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = 6;
    static constexpr int kLineHeight = 9;

    // Row r (0 = top) of the character's glyph; bit 4 is the leftmost pixel.
    static uint8_t row(char c, int r);
};

}  // namespace engine
