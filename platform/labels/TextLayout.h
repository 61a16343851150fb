#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Lines of a label's text as a font lays them out: each line's text, width and left edge, and the
// size of the whole block. With a maximum width the text wraps at spaces (a word longer than the
// width is split between characters); "\n" always starts a new line.
struct TextLayout {
    struct Line {
        std::string text;  // UTF-8
        float width = 0.0f;
        float x = 0.0f;  // left edge within the block, by the alignment
    };

    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
    float lineHeight = 0.0f;

    // advance(previous, current) is the pen advance of current after previous (0 for the first of a
    // line), kerning included.
    using Advance = std::function<float(uint32_t previous, uint32_t current)>;
    static TextLayout make(const std::string& text, const Advance& advance, float lineHeight, float maxWidth,
                           TextHAlignment alignment);
};

}  // namespace engine
