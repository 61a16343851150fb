/*
 * Turns font description text into metrics and answers glyph and kerning lookups from them. parse
 * takes the text line by line: readFields splits a line into a tag and its fields, and readLine
 * stores those of the tags it knows and ignores other lines. The font is handed out only if it
 * ends with a positive line height. fixed skips the text and sets a single fallback glyph instead.
 */
#include "platform/labels/BitmapFontConfiguration.h"

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// Splits `tag key=value key="quoted value" ...`.
std::map<std::string, std::string> readFields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> fields;
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    };
    skipSpace();
    size_t tagEnd = line.find_first_of(" \t\r", pos);
    // A blank line gives an empty tag and no fields, which readLine ignores. For "char id=65 x=3"
    // the tag is "char" and the fields are id "65" and x "3".
    tag = line.substr(pos, tagEnd == std::string::npos ? std::string::npos : tagEnd - pos);
    pos = tagEnd == std::string::npos ? line.size() : tagEnd;
    while (pos < line.size()) {
        skipSpace();
        // The key is everything up to the next '=', so a stray word joins the key after it: "a
        // b=1" gives the key "a b". Text with no '=' left is dropped.
        size_t eq = line.find('=', pos);
        if (eq == std::string::npos) {
            break;
        }
        std::string key = line.substr(pos, eq - pos);
        pos = eq + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"') {
            // Quotes let a value contain spaces, as file names may. If the closing quote is
            // absent, the value takes the rest of the line and the loop ends.
            size_t close = line.find('"', pos + 1);
            value = line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
            pos = close == std::string::npos ? line.size() : close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", pos);
            value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? line.size() : end;
        }
        fields[key] = value;
    }
    return fields;
}

int intField(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    // A missing field and one without a leading number both read as 0, and "12px" reads as 12;
    // strtol does not throw as std::stoi would.
    return it == fields.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

}  // namespace

void BitmapFontConfiguration::readLine(const std::string& tag, const std::map<std::string, std::string>& fields) {
    if (tag == "common") {
        lineHeight_ = intField(fields, "lineHeight");
        base_ = intField(fields, "base");
    } else if (tag == "page") {
        auto file = fields.find("file");
        // Pages are numbered by the order of their lines, as the id field is not read. A line
        // without a file still takes a slot, so the pages after it keep their index.
        pages_.push_back(file == fields.end() ? "" : file->second);
    } else if (tag == "char") {
        Glyph g;
        g.x = intField(fields, "x");
        g.y = intField(fields, "y");
        g.width = intField(fields, "width");
        g.height = intField(fields, "height");
        g.xOffset = intField(fields, "xoffset");
        g.yOffset = intField(fields, "yoffset");
        g.xAdvance = intField(fields, "xadvance");
        g.page = intField(fields, "page");
        // A repeated id replaces the earlier glyph.
        glyphs_[static_cast<uint32_t>(intField(fields, "id"))] = g;
    } else if (tag == "kerning") {
        // The pair is ordered: an amount for A then V says nothing about V then A.
        kernings_[{static_cast<uint32_t>(intField(fields, "first")), static_cast<uint32_t>(intField(fields, "second"))}] =
            intField(fields, "amount");
    }
}

std::shared_ptr<BitmapFontConfiguration> BitmapFontConfiguration::parse(const std::string& text, std::string& error) {
    auto config = std::make_shared<BitmapFontConfiguration>();
    std::istringstream in(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        std::string tag;
        auto fields = readFields(line, tag);
        sawCommon = sawCommon || tag == "common";
        config->readLine(tag, fields);
    }
    // Empty text fails here too, as does a line height that is zero, negative or not a number.
    // error is written only on failure.
    if (!sawCommon || config->lineHeight_ <= 0) {
        error = "not a bitmap font description (no common line with a line height)";
        return nullptr;
    }
    return config;
}

std::shared_ptr<BitmapFontConfiguration> BitmapFontConfiguration::fixed(int advance, int lineHeight) {
    auto config = std::make_shared<BitmapFontConfiguration>();
    config->lineHeight_ = lineHeight;
    // The fallback glyph fills the whole line and the base line sits at its bottom: fixed(12, 24)
    // gives a 12 by 24 box with base 24.
    config->base_ = lineHeight;
    config->hasFallback_ = true;
    config->fallback_.width = advance;
    config->fallback_.height = lineHeight;
    config->fallback_.xAdvance = advance;
    return config;
}

const BitmapFontConfiguration::Glyph* BitmapFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) {
        // Points into the map, so it is valid only while this configuration lives; callers should
        // keep their shared pointer as long as they use the glyph.
        return &it->second;
    }
    // Fonts made by parse have no fallback, so callers must expect null for a character the font
    // lacks.
    return hasFallback_ ? &fallback_ : nullptr;
}

int BitmapFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
