/*
 * Breaks text into lines and places them in a block, knowing the font only through the advance
 * function it is given. TextLayout::make decodes the text, splits it at line breaks and passes
 * each paragraph to wrap, which fits words and splits those that are too long. Widths come from
 * measure throughout, so wrapping and the final line widths follow the same rule. Alignment comes
 * last, because it needs the width of the finished block.
 */
#include "platform/labels/TextLayout.h"

#include <algorithm>

#include "platform/base/Utf8.h"

namespace engine {

namespace {

// The first character is measured with a previous of 0, so a run counts as if it started a line,
// with no kerning against what stood before it.
float measure(const std::vector<uint32_t>& chars, const TextLayout::Advance& advance) {
    float width = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        width += advance(i == 0 ? 0 : chars[i - 1], chars[i]);
    }
    return width;
}

// Breaks one paragraph (no "\n") into lines no wider than maxWidth.
std::vector<std::vector<uint32_t>> wrap(const std::vector<uint32_t>& paragraph, const TextLayout::Advance& advance,
                                        float maxWidth) {
    std::vector<std::vector<uint32_t>> out;
    // A limit of 0 or less means no wrapping. An empty paragraph also leaves here as one empty
    // line, which keeps blank lines between paragraphs.
    if (maxWidth <= 0.0f || measure(paragraph, advance) <= maxWidth) {
        out.push_back(paragraph);
        return out;
    }
    std::vector<uint32_t> line;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < paragraph.size() && paragraph[i] == ' ') ++i;
    };
    while (i < paragraph.size()) {
        // The next word with the spaces before it.
        size_t end = i;
        while (end < paragraph.size() && paragraph[end] == ' ') ++end;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        // The line is measured again as a whole with the word added, so kerning across the join
        // counts. With advances of 1 and a limit of 5, "aa bb cc" first takes "aa bb" (5); adding
        // " cc" would make 8, so "cc" starts the next line.
        std::vector<uint32_t> candidate = line;
        candidate.insert(candidate.end(), paragraph.begin() + static_cast<long>(i),
                         paragraph.begin() + static_cast<long>(end));
        if (measure(candidate, advance) <= maxWidth) {
            line = std::move(candidate);
            i = end;
        } else if (!line.empty()) {
            out.push_back(line);  // the word goes to the next line; spaces at the break vanish
            line.clear();
            skipSpaces();
        } else {
            // A word wider than a whole line is split between characters (at least one per line).
            size_t wordStart = i;
            skipSpaces();
            if (i > wordStart) {
                continue;  // without the spaces in front the word may fit
            }
            // Characters are added until the piece is too wide, then the last is given back. With
            // advances of 1 and a limit of 3, "abcdefg" yields "abc" and "def"; the "g" left over
            // then fits as a normal word, so later words can join it. A single character wider
            // than the limit is kept, or i would never move on.
            std::vector<uint32_t> piece;
            while (i < end && (piece.empty() || measure(piece, advance) <= maxWidth)) {
                piece.push_back(paragraph[i++]);
            }
            if (piece.size() > 1 && measure(piece, advance) > maxWidth) {
                piece.pop_back();
                --i;
            }
            out.push_back(piece);
        }
    }
    if (!line.empty()) {
        out.push_back(line);
    }
    return out;
}

}  // namespace

TextLayout TextLayout::make(const std::string& text, const Advance& advance, float lineHeight, float maxWidth,
                            TextHAlignment alignment) {
    TextLayout layout;
    layout.lineHeight = lineHeight;
    std::vector<uint32_t> chars = decodeUtf8(text);
    std::vector<uint32_t> paragraph;
    auto flush = [&] {
        for (auto& piece : wrap(paragraph, advance, maxWidth)) {
            Line line;
            for (uint32_t cp : piece) appendUtf8(line.text, cp);
            line.width = measure(piece, advance);
            layout.lines.push_back(std::move(line));
        }
        paragraph.clear();
    };
    for (uint32_t cp : chars) {
        if (cp == '\n') {
            flush();
        } else {
            paragraph.push_back(cp);
        }
    }
    // The last paragraph has no line break after it. A text ending in one therefore gets a final
    // empty line: "a\n" makes two lines.
    flush();
    for (const auto& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
    }
    // With a limit the block is that wide even if its lines are shorter, so alignment is relative
    // to the limit.
    if (maxWidth > 0.0f) {
        layout.width = maxWidth;
    }
    for (auto& line : layout.lines) {
        // For a line of 60 in a block of 100 the room is 40: centred text starts at 20,
        // right-aligned text at 40.
        const float room = layout.width - line.width;
        line.x = alignment == TextHAlignment::Left ? 0.0f : alignment == TextHAlignment::Center ? room / 2 : room;
    }
    layout.height = text.empty() ? 0.0f : lineHeight * static_cast<float>(layout.lines.size());
    // Even an empty text has come out of flush as one empty line; it is dropped here to match the
    // height of 0.
    if (text.empty()) {
        layout.lines.clear();
    }
    return layout;
}

}  // namespace engine
