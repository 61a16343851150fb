#pragma once

#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A label drawn from a character map: one image holding equal cells, row after row, where the cell of
// character c is number c - startCharMap. Each character of the text gets one quad; the content size is
// (characters x item width, item height). Subclasses may lay the quads out themselves in
// updateAtlasValues (for example a map in another order).
class LabelAtlas : public Node {
public:
    struct Quad {
        Rect texture;   // the cell, in texture pixels (y down from the image top)
        Rect vertices;  // where it goes, in node space
        Color4B color;
    };

    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    // A character-map description: a property list with "textureFilename", "itemWidth", "itemHeight"
    // and "firstChar".
    static LabelAtlas* create(const std::string& text, const std::string& configFile);

    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    virtual void updateAtlasValues();

    Texture2D* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartCharMap() const { return startCharMap_; }
    int getItemsPerRow() const;
    int getItemsPerColumn() const;

    // The quads drawn; a subclass fills them in updateAtlasValues.
    std::vector<Quad>& quads() { return quads_; }
    const std::vector<Quad>& quads() const { return quads_; }
    size_t getQuadsToDraw() const { return quadsToDraw_; }
    void setQuadsToDraw(size_t count) { quadsToDraw_ = count; }
    // Grows the quad list to at least `count`.
    void resizeCapacity(size_t count);
    void setIgnoreContentScaleFactor(bool ignore) { ignoreContentScaleFactor_ = ignore; }
    bool isIgnoreContentScaleFactor() const { return ignoreContentScaleFactor_; }

    std::string getDescription() const override { return "LabelAtlas"; }
    std::string describe() const override;

protected:
    LabelAtlas() = default;

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startCharMap_ = 0;
    std::vector<Quad> quads_;
    size_t quadsToDraw_ = 0;
    bool ignoreContentScaleFactor_ = false;
};

}  // namespace engine
