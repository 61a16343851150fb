/*
 * Turns a string into textured quads cut from a grid image, one quad for each byte. Both create
 * functions end in the initWithString that takes a texture, the second after reading the cell
 * size, first character and image name from a property list. From then on setString drives the
 * work: it stores the text, has the virtual updateAtlasValues fill the quads, then sets the
 * content size and the number of quads to draw. The quad list only grows, so that number, not the
 * list's length, tells how much of it is current.
 */
#include "platform/labels/LabelAtlas.h"

#include <algorithm>

#include "platform/files/FileUtils.h"
#include "platform/textures/AssetPolicy.h"
#include "platform/textures/TextureCache.h"

namespace engine {

namespace {

LabelAtlas* finish(LabelAtlas* label, bool ok) {
    if (!ok) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

// A key that is absent reads as 0. For the item width or height that makes initWithString refuse
// the label.
int number(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* label = new LabelAtlas();
    return finish(label, label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap));
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& configFile) {
    AssetPolicy::getInstance()->noteRequested("plist", configFile);
    ValueMap config = FileUtils::getInstance()->getValueMapFromFile(configFile);
    // An empty map stands for a description that is missing or holds nothing, and the policy
    // decides whether that is fatal. If not, cells of 16 x 16 starting at character 48, the digit
    // "0", are assumed.
    if (config.empty()) {
        if (!AssetPolicy::getInstance()->reportMissing("plist", configFile)) {
            return nullptr;
        }
        config = {{"itemWidth", Value(16)}, {"itemHeight", Value(16)}, {"firstChar", Value(48)}};
    }
    auto image = config.find("textureFilename");
    std::string texture = image == config.end() ? "" : image->second.asString();
    // The image name is relative to the description's folder.
    const size_t slash = configFile.rfind('/');
    // "fonts/digits.plist" naming "digits.png" gives "fonts/digits.png", as slash + 1 keeps the
    // slash. An absolute name, or a description path without a folder, leaves the name as it is.
    if (!texture.empty() && texture[0] != '/' && slash != std::string::npos) {
        texture = configFile.substr(0, slash + 1) + texture;
    }
    return create(text, texture, number(config, "itemWidth"), number(config, "itemHeight"),
                  number(config, "firstChar"));
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    return texture && initWithString(text, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    // The cell sizes must be positive because the rows and columns of the image are found by
    // dividing by them.
    if (!Node::init() || !texture || itemWidth <= 0 || itemHeight <= 0) {
        return false;
    }
    texture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startCharMap_ = startCharMap;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Forgetting the old text makes a repeated init with the same non-empty text rebuild its quads
    // for the new texture and cell size, instead of stopping at setString's early return.
    text_.clear();
    setString(text);
    if (text.empty()) {
        updateAtlasValues();
    }
    return true;
}

int LabelAtlas::getItemsPerRow() const {
    // Whole cells only: an image 100 pixels wide with cells of 16 gives 6. The minimum of 1
    // protects updateAtlasValues, which divides by this number, when the image is narrower than
    // one cell.
    return texture_ && itemWidth_ > 0 ? std::max(1, texture_->getPixelsWide() / itemWidth_) : 1;
}

int LabelAtlas::getItemsPerColumn() const {
    return texture_ && itemHeight_ > 0 ? std::max(1, texture_->getPixelsHigh() / itemHeight_) : 1;
}

void LabelAtlas::resizeCapacity(size_t count) {
    if (quads_.size() < count) {
        quads_.resize(count);
    }
}

void LabelAtlas::setString(const std::string& text) {
    // The second condition lets an empty text through while there are no quads yet, so a new label
    // still gets its content height.
    if (text == text_ && !quads_.empty()) {
        return;
    }
    text_ = text;
    updateAtlasValues();
    // The length is in bytes, so "123" with cells 16 wide is 48 wide, and a character of several
    // UTF-8 bytes takes several cells.
    setContentSize(Size(static_cast<float>(text_.size() * static_cast<size_t>(itemWidth_)),
                        static_cast<float>(itemHeight_)));
    // Quads beyond this count may still hold cells of an earlier, longer text.
    quadsToDraw_ = text_.size();
}

void LabelAtlas::updateAtlasValues() {
    resizeCapacity(text_.size());
    const int perRow = getItemsPerRow();
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes from 128 up positive where char is signed. With a first character
        // of 48 and 5 cells per row, "7" (55) is cell 7, thus column 2 and row 1. A character
        // before the first one falls back to cell 0.
        const int cell = static_cast<unsigned char>(text_[i]) - startCharMap_;
        const int column = cell < 0 ? 0 : cell % perRow;
        const int row = cell < 0 ? 0 : cell / perRow;
        quads_[i].texture = Rect(static_cast<float>(column * itemWidth_), static_cast<float>(row * itemHeight_),
                                 static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        quads_[i].vertices = Rect(static_cast<float>(i * static_cast<size_t>(itemWidth_)), 0,
                                  static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        quads_[i].color = color;
    }
}

std::string LabelAtlas::describe() const {
    return "text=\"" + text_ + "\"" + (texture_ ? " atlas=" + texture_->getPath() : std::string());
}

}  // namespace engine
