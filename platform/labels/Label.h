#pragma once

#include <memory>
#include <string>

#include "platform/base/Color.h"
#include "platform/labels/BitmapFontConfiguration.h"
#include "platform/labels/TextLayout.h"
#include "platform/scene/Node.h"

namespace engine {

// A text node, in a bitmap font (".fnt") or the system font. The content size is what the font lays
// out: a bitmap font's advances, kerning and line height; the system font by a fixed rule (see
// systemFontAdvance), so sizes are the same on every machine. A width (or dimensions) wraps the text
// and fixes the content width. The anchor point is the middle, as labels have.
class Label : public Node {
public:
    enum class Kind { BitmapFont, SystemFont };

    // Null when the font file is missing and missing assets are strict; a placeholder font otherwise.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left, int maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* create();  // an empty system-font label of size 12

    // The system font's rule: a character advances 0.6 x size (1.0 x size for wide East Asian
    // characters); a line is 1.2 x size high.
    static float systemFontAdvance(uint32_t codePoint, float fontSize);
    static float systemFontLineHeight(float fontSize) { return fontSize * 1.2f; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return text_; }
    int getStringLength() const;
    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }

    Kind getKind() const { return kind_; }
    const std::string& getBMFontFilePath() const { return fontFile_; }
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getSystemFontName() const { return systemFontName_; }
    void setSystemFontName(const std::string& name) { systemFontName_ = name; }
    float getSystemFontSize() const { return systemFontSize_; }
    void setSystemFontSize(float size);

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(hAlignment_, alignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // 0 means no limit; a width wraps the lines.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    float getLineHeight() const { return layout_.lineHeight; }

    // The colour of a system-font text (a bitmap font is tinted with the node colour).
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // Lines as laid out, for drawing and tests.
    const TextLayout& getLayout() const { return layout_; }
    const std::shared_ptr<const BitmapFontConfiguration>& getFontConfiguration() const { return font_; }

    std::string getDescription() const override { return "Label"; }
    std::string describe() const override;

protected:
    Label();
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        int maxLineWidth);
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    void relayout();

private:
    float advance(uint32_t previous, uint32_t current) const;

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string fontFile_;
    std::shared_ptr<const BitmapFontConfiguration> font_;
    std::string systemFontName_ = "Arial";
    float systemFontSize_ = 12.0f;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    float maxLineWidth_ = 0.0f;
    Size dimensions_;
    Color4B textColor_ = Color4B::WHITE;
    TextLayout layout_;
};

}  // namespace engine
