/*
 * Draws text from a texture of equal glyph cells, taking each character's cell number from its
 * position in charMap. Creation fixes the cell size and the map, and updateAtlasValues() then
 * writes one quad per character of the current string. Positions are counted in bytes, so the map
 * and the text need one-byte characters.
 */
#include "core/widgets/LabelAtlasExtended.h"

#include "core/log/logx.h"
#include "platform/textures/TextureCache.h"

using engine::Rect;

LabelAtlasExtended* LabelAtlasExtended::create(const std::string& text, const std::string& textureFile,
                                               const std::string& charMap) {
    if (charMap.empty()) {
        logx::error("atlas label %s has an empty character map", textureFile.c_str());
        return nullptr;
    }
    auto* texture = engine::TextureCache::getInstance()->addImage(textureFile);
    if (!texture) return nullptr;
    // The file is taken as a single row of glyphs: 120 pixels with 12 map characters give cells 10
    // wide. The division drops a remainder, so 125 pixels give 10 as well.
    const int width = texture->getPixelsWide() / static_cast<int>(charMap.size());
    return createWithTexture(text, texture, charMap, width, texture->getPixelsHigh());
}

LabelAtlasExtended* LabelAtlasExtended::createWithTexture(const std::string& text, engine::Texture2D* texture,
                                                          const std::string& charMap, int glyphWidth,
                                                          int glyphHeight) {
    if (!texture || charMap.empty()) return nullptr;
    auto* label = new LabelAtlasExtended();
    if (!label->initWithMapString(text, texture, charMap, glyphWidth, glyphHeight)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlasExtended::initWithMapString(const std::string& text, engine::Texture2D* texture,
                                           const std::string& map, int glyphWidth, int glyphHeight) {
    // The map is stored before the base set-up and the real text is set last, so no glyph of it is
    // looked up in an old map.
    charMap = map;
    if (!initWithString("", texture, glyphWidth, glyphHeight, 0)) return false;
    resizeCapacity(charMap.size());
    setString(text);
    return true;
}

// A character missing from the map keeps its place in the line but draws nothing.
void LabelAtlasExtended::updateAtlasValues() {
    const std::string& text = getString();
    // Room for the whole text must exist before the loop indexes the cells.
    resizeCapacity(text.size());
    const int perRow = getItemsPerRow();
    const float w = static_cast<float>(getItemWidth());
    const float h = static_cast<float>(getItemHeight());
    const engine::Color4B color(getDisplayedColor(), getDisplayedOpacity());
    auto& cells = quads();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto& quad = cells[i];
        quad.vertices = Rect(static_cast<float>(i) * w, 0, w, h);
        // A character listed twice in the map uses its first position.
        const auto glyph = charMap.find(text[i]);
        if (glyph == std::string::npos) {
            quad.texture = Rect();
            quad.color = engine::Color4B(color.r, color.g, color.b, 0);
            continue;
        }
        const int g = static_cast<int>(glyph);
        // Cells are numbered along the rows: with 10 per row, glyph 13 is column 3 of row 1.
        quad.texture = Rect(static_cast<float>(g % perRow) * w, static_cast<float>(g / perRow) * h, w, h);
        quad.color = color;
    }
}

std::string LabelAtlasExtended::getDescription() const {
    std::string text = "<LabelAtlasExtended | Tag = ";
    text += std::to_string(getTag());
    text += ", Label = '";
    text += getString();
    text += "'>";
    return text;
}
