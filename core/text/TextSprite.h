#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

enum wtTextAlignment { wtLeft = 0, wtCenter = 1, wtRight = 2 };

// A text node whose characters are sprite frames: the image-digit counters.
class TextSprite : public engine::Node {
public:
    static TextSprite* create(const std::string& charset, const std::vector<engine::SpriteFrame*>& frames,
                              wtTextAlignment alignment = wtLeft);
    static TextSprite* create(const std::string& charset, const std::vector<std::string>& frameNames,
                              wtTextAlignment alignment = wtLeft);
    // Frame i is the cached frame named by the printf pattern with i.
    static TextSprite* create(const std::string& charset, const char* pattern, wtTextAlignment alignment = wtLeft);

    ~TextSprite() override;

    virtual void setString(const std::string& text);
    virtual void setAlignment(wtTextAlignment value);
    virtual void setLineHeight(float value);
    virtual void setUndefinedWordWidth(float value);
    virtual void setWordSpaceWidth(float value);
    void setAnchorPoint(const engine::Vec2& point) override;

    const std::string& getString() const { return text; }
    int getLines() const { return lines; }
    float getLineHeight() const { return lineHeight; }
    // The character sprites, shown ones first.
    const std::vector<engine::Sprite*>& getSprites() const { return sprites; }
    int visibleSpriteCount() const;

private:
    bool initWithFrames(const std::string& charset, const std::vector<engine::SpriteFrame*>& frames,
                        wtTextAlignment alignment);
    void layout();
    // Stores a setting and lays the text out again, when the value is new.
    template <typename T>
    void change(T& field, const T& value);
    engine::Sprite* spriteAt(std::size_t index);

    std::string charset;
    std::map<unsigned char, engine::SpriteFrame*> glyphs;
    std::vector<engine::Sprite*> sprites;
    std::string text;
    float lineHeight = 0;
    int lines = 1;
    float lineFactor = 1.1f;
    float undefinedWordWidth = 0;
    float wordSpaceWidth = 0;
    wtTextAlignment alignment = wtLeft;
};
