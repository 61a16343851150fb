/*
 * Builds text nodes and keeps their measured layout in step with their text, font, alignment and
 * width. The create functions allocate a label, run one init method on it and pass the outcome
 * through finish, so a caller gets a ready label or null. A setter whose value affects measurement
 * stores it and calls relayout. That method hands advance to TextLayout::make as the measuring
 * rule, keeps the returned lines in layout_ and derives the node's content size from them.
 */
#include "platform/labels/Label.h"

#include <cstdio>

#include "platform/base/Utf8.h"
#include "platform/labels/BitmapFontCache.h"
#include "platform/textures/AssetPolicy.h"

namespace engine {

namespace {

// Wide East Asian ranges: CJK, kana, Hangul, full-width forms.
bool isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// A label that failed to initialise has not reached the autorelease pool yet, so it is deleted
// directly. A good one belongs to the pool on return, and a caller that keeps it has to retain it.
template <typename T>
T* finish(T* label, bool ok) {
    if (!ok) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

float Label::systemFontAdvance(uint32_t codePoint, float fontSize) {
    // At size 20 an "A" advances 12, while U+4E2D, which lies in 0x2E80 to 0xA4CF, advances 20.
    return fontSize * (isWide(codePoint) ? 1.0f : 0.6f);
}

Label* Label::create() {
    auto* label = new Label();
    return finish(label, label->initWithSystemFont("", "Arial", 12.0f, Size::ZERO, TextHAlignment::Left,
                                                   TextVAlignment::Top));
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth) {
    auto* label = new Label();
    return finish(label, label->initWithBMFont(fntFile, text, alignment, maxLineWidth));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    return finish(label, label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           int maxLineWidth) {
    // The font is loaded before the text is set because setBMFontFilePath also switches kind_ to
    // BitmapFont; until then advance would measure by the system-font rule.
    if (!Node::init() || !setBMFontFilePath(fntFile)) {
        return false;
    }
    hAlignment_ = alignment;
    maxLineWidth_ = static_cast<float>(maxLineWidth);
    // The width is kept twice: relayout wraps by maxLineWidth_, while setDimensions compares a new
    // width with dimensions_.width to see whether anything changed.
    dimensions_.width = maxLineWidth_;
    setString(text);
    // setString returns early when the text equals the current one, as an empty text does on a new
    // label. This call makes the alignment and width stored above take effect in that case too.
    relayout();
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    kind_ = Kind::SystemFont;
    systemFontName_ = fontName;
    systemFontSize_ = fontSize;
    dimensions_ = dimensions;
    maxLineWidth_ = dimensions.width;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Assigned directly rather than through the virtual setString, so the text is laid out once,
    // after the font size, width and alignment are in place.
    text_ = text;
    relayout();
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    AssetPolicy::getInstance()->noteRequested("font", fntFile);
    std::shared_ptr<const BitmapFontConfiguration> font = BitmapFontCache::get(fntFile);
    if (!font) {
        // The policy decides what a missing font means: false makes the call fail with the label's
        // former font and kind untouched, true lets the placeholder stand in.
        if (!AssetPolicy::getInstance()->reportMissing("font", fntFile)) {
            return false;
        }
        font = BitmapFontCache::placeholder();
    }
    kind_ = Kind::BitmapFont;
    // The requested path is stored even when the placeholder is used, so getBMFontFilePath and
    // describe show what was asked for.
    fontFile_ = fntFile;
    font_ = std::move(font);
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

int Label::getStringLength() const {
    // Counts decoded code points, not bytes: a two-byte "é" counts as 1, and a line break counts
    // too.
    return static_cast<int>(decodeUtf8(text_).size());
}

void Label::setSystemFontSize(float size) {
    if (size == systemFontSize_) {
        return;
    }
    systemFontSize_ = size;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) {
        return;
    }
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    setDimensions(width, dimensions_.height);
}

void Label::setDimensions(float width, float height) {
    if (width == dimensions_.width && height == dimensions_.height) {
        return;
    }
    dimensions_ = Size(width, height);
    maxLineWidth_ = width;
    relayout();
}

float Label::advance(uint32_t previous, uint32_t current) const {
    if (kind_ == Kind::SystemFont) {
        return systemFontAdvance(current, systemFontSize_);
    }
    const BitmapFontConfiguration::Glyph* glyph = font_ ? font_->glyph(current) : nullptr;
    if (!glyph) {
        return 0.0f;  // a character the font lacks takes no room
    }
    // A previous of 0 marks the first character of a line, which has nothing to kern against.
    // Otherwise the pair's kerning is added to the glyph's own advance: 10 with a kerning of -2
    // gives 8. font_ can not be null here, since a glyph was found in it.
    const int kerning = previous != 0 ? font_->kerning(previous, current) : 0;
    return static_cast<float>(glyph->xAdvance + kerning);
}

void Label::relayout() {
    const float lineHeight = kind_ == Kind::SystemFont ? systemFontLineHeight(systemFontSize_)
                                                       : static_cast<float>(font_ ? font_->lineHeight() : 0);
    // The lambda captures this, which is fine because make calls it only while it runs and does
    // not keep it in the returned layout.
    layout_ = TextLayout::make(
        text_, [this](uint32_t previous, uint32_t current) { return advance(previous, current); }, lineHeight,
        maxLineWidth_, hAlignment_);
    Size size(layout_.width, layout_.height);
    // A fixed height replaces only the node's content height; the lines and layout_.height stay as
    // measured. Two system-font lines at size 20 measure 48, and a dimension height of 100 makes
    // the content height 100.
    if (dimensions_.height > 0.0f) {
        size.height = dimensions_.height;
    }
    setContentSize(size);
}

std::string Label::describe() const {
    std::string out = "text=\"" + text_ + "\"";
    if (kind_ == Kind::BitmapFont) {
        out += " font=" + fontFile_;
    } else {
        char size[32];
        // %g leaves out trailing zeros, so 12.0 is written as "12" and 12.5 as "12.5".
        std::snprintf(size, sizeof size, "%g", static_cast<double>(systemFontSize_));
        out += " font=" + systemFontName_ + ":" + size;
    }
    return out;
}

}  // namespace engine
