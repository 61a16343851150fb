#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A bitmap font in the text ".fnt" form: line height, base line, page images, and per character its
// rectangle in the page, its offsets and its advance; kerning pairs adjust the advance.
class BitmapFontConfiguration {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // Null with error set when the text is not a font description (no "common" line, no line height).
    static std::shared_ptr<BitmapFontConfiguration> parse(const std::string& text, std::string& error);
    // A font without a file, in which every character advances by `advance`.
    static std::shared_ptr<BitmapFontConfiguration> fixed(int advance, int lineHeight);

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const std::vector<std::string>& pages() const { return pages_; }
    const Glyph* glyph(uint32_t codePoint) const;
    int kerning(uint32_t first, uint32_t second) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    void readLine(const std::string& tag, const std::map<std::string, std::string>& fields);

    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<std::string> pages_;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings_;
    bool hasFallback_ = false;
    Glyph fallback_;
};

}  // namespace engine
