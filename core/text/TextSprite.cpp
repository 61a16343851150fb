/*
 * Draws a string as one or more rows of sprites, one for each byte that has a frame in the
 * character set. The creators that take names or a pattern turn them into frames and hand over to
 * the frame-based one, which checks them and builds the node. A setter given a new value ends in
 * layout, which reuses a growing pool of child sprites, places them from a moving pen and then
 * shifts each line for alignment and height. Glyph frames stay retained for the node's whole life.
 */
#include "core/text/TextSprite.h"

#include <cstdio>

#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

// A finished line, kept until the widest line is known, because centring and right alignment
// depend on that width.
struct Line {
    float width = 0;
    std::size_t endSprite = 0;  // sprites used before the line ends
};

}  // namespace

TextSprite* TextSprite::create(const std::string& charset, const std::vector<engine::SpriteFrame*>& frames,
                               wtTextAlignment alignment) {
    // The empty check guards the frames[0] reads in initWithFrames, and equal sizes let one index
    // serve both character and frame.
    if (charset.empty() || frames.size() != charset.size()) return nullptr;
    for (auto* frame : frames) {
        if (frame == nullptr) return nullptr;
    }
    auto* node = new TextSprite();
    if (!node->initWithFrames(charset, frames, alignment)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

TextSprite* TextSprite::create(const std::string& charset, const std::vector<std::string>& frameNames,
                               wtTextAlignment alignment) {
    // An empty charset with no names passes here and is turned down by the frame overload.
    if (frameNames.size() != charset.size()) return nullptr;
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const auto& name : frameNames) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (frame == nullptr) return nullptr;
        frames.push_back(frame);
    }
    return create(charset, frames, alignment);
}

TextSprite* TextSprite::create(const std::string& charset, const char* pattern, wtTextAlignment alignment) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        char name[100];
        // The pattern receives the character's index as its one int, so "num_%d.png" gives
        // "num_0.png" first. Names are cut at 99 characters.
        std::snprintf(name, sizeof name, pattern, static_cast<int>(i));
        names.emplace_back(name);
    }
    return create(charset, names, alignment);
}

TextSprite::~TextSprite() {
    // Matches the single retain made when the entry was inserted; skipped duplicates were not
    // retained.
    for (auto& entry : glyphs) entry.second->release();
}

bool TextSprite::initWithFrames(const std::string& chars, const std::vector<engine::SpriteFrame*>& frames,
                                wtTextAlignment align) {
    if (!engine::Node::init()) return false;
    charset = chars;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // A repeated character keeps its first frame.
        if (glyphs.emplace(static_cast<unsigned char>(chars[i]), frames[i]).second) frames[i]->retain();
    }
    const engine::Size first = frames[0]->getOriginalSize();
    undefinedWordWidth = first.width;
    lineHeight = first.height * lineFactor;
    text = chars.substr(0, 1);
    engine::Sprite* sprite = spriteAt(0);
    sprite->setSpriteFrame(frames[0]);
    setContentSize(engine::Size(first.width, lineHeight));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    alignment = align;
    layout();
    return true;
}

engine::Sprite* TextSprite::spriteAt(std::size_t index) {
    while (sprites.size() <= index) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        // The child list holds the reference to the sprite; the vector just borrows the pointer.
        addChild(sprite);
        sprites.push_back(sprite);
    }
    engine::Sprite* sprite = sprites[index];
    // An earlier, shorter text may have hidden this sprite.
    sprite->setVisible(true);
    return sprite;
}

int TextSprite::visibleSpriteCount() const {
    int count = 0;
    for (auto* sprite : sprites) count += sprite->isVisible() ? 1 : 0;
    return count;
}

template <typename T>
void TextSprite::change(T& field, const T& value) {
    if (value == field) return;
    field = value;
    layout();
}

void TextSprite::setString(const std::string& value) { change(text, value); }
void TextSprite::setAlignment(wtTextAlignment value) { change(alignment, value); }
void TextSprite::setLineHeight(float value) { change(lineHeight, value); }
void TextSprite::setUndefinedWordWidth(float value) { change(undefinedWordWidth, value); }
void TextSprite::setWordSpaceWidth(float value) { change(wordSpaceWidth, value); }

void TextSprite::setAnchorPoint(const engine::Vec2& point) {
    if (point == getAnchorPoint()) return;
    engine::Node::setAnchorPoint(point);
    layout();
}

void TextSprite::layout() {
    if (text.empty()) {
        for (auto* sprite : sprites) sprite->setVisible(false);
        setContentSize(engine::Size(0, 0));
        return;
    }
    engine::Size size(0, lineHeight);
    lines = 1;
    engine::Vec2 pen(0, 0);
    std::size_t used = 0;
    std::vector<Line> ended;
    auto endLine = [&] {
        ended.push_back(Line{pen.x, used});
        if (pen.x > size.width) size.width = pen.x;
    };
    for (char c : text) {
        if (c == '\n') {
            endLine();
            const int k = static_cast<int>(ended.size()) - 1;
            // With a line height of 20, the first newline has k = 0: the pen drops to y -20, and
            // the text has two lines and a height of 40.
            pen = engine::Vec2(0, -(k + 1) * lineHeight);
            lines = k + 2;
            size.height = lineHeight * lines;
            continue;
        }
        // A byte without a frame takes up this width but no sprite, so sprite indexes can lag
        // behind text indexes.
        float advance = undefinedWordWidth;
        auto glyph = glyphs.find(static_cast<unsigned char>(c));
        if (glyph != glyphs.end()) {
            engine::Sprite* sprite = spriteAt(used);
            sprite->setSpriteFrame(glyph->second);
            sprite->setPosition(pen);
            ++used;
            advance = sprite->getContentSize().width;
        }
        pen.x += advance + wordSpaceWidth;
    }
    endLine();

    // New sprites take the node's colour and opacity through the cascade set up at creation.
    for (std::size_t i = used; i < sprites.size(); ++i) sprites[i]->setVisible(false);
    setContentSize(size);

    std::size_t begin = 0;
    for (const Line& line : ended) {
        float x = 0;
        if (alignment == wtCenter) x = (size.width - line.width) / 2;
        if (alignment == wtRight) x = size.width - line.width;
        // Lifts the text so that its last line sits at y 0: two lines of height 20, placed at 0
        // and -20, end up at 20 and 0.
        const float y = size.height - lineHeight;
        for (std::size_t i = begin; i < line.endSprite; ++i) {
            const engine::Vec2 p = sprites[i]->getPosition();
            sprites[i]->setPosition(engine::Vec2(p.x + x, p.y + y));
        }
        begin = line.endSprite;
    }
}
