#pragma once

#include <string>

#include "platform/labels/LabelAtlas.h"

// A character-atlas label whose glyph order is given by a map text instead of character codes: the
// glyph of a character is its position in the map.
class LabelAtlasExtended : public engine::LabelAtlas {
public:
    static LabelAtlasExtended* create(const std::string& text, const std::string& textureFile,
                                      const std::string& charMap);
    // The same over a texture already loaded, with the glyph size given.
    static LabelAtlasExtended* createWithTexture(const std::string& text, engine::Texture2D* texture,
                                                 const std::string& charMap, int glyphWidth, int glyphHeight);
    virtual bool initWithMapString(const std::string& text, engine::Texture2D* texture, const std::string& charMap,
                                   int glyphWidth, int glyphHeight);
    void updateAtlasValues() override;
    const std::string& getCharMap() const { return charMap; }
    std::string getDescription() const override;

protected:
    LabelAtlasExtended() = default;

private:
    std::string charMap;
};
