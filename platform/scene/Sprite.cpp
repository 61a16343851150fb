/*
 * Gives a sprite its picture from a file, a texture, a frame or a frame name, and keeps a source
 * name for describe. Each create function passes a new object and the matching init call to made.
 * The file and texture routes meet in initWithTexture with a rectangle, the frame routes in
 * showFrame, and both go through setTextureRect, which sets the content size. Texture, frame,
 * rectangle and source name together describe one picture, so code that changes one has to
 * consider the others.
 */
#include "platform/scene/Sprite.h"

#include "platform/base/Create.h"
#include "platform/textures/AnimationCache.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return made(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    const Size size = texture->getContentSize();
    if (!initWithTexture(texture, Rect(0, 0, size.width, size.height))) return false;
    // Comes after initWithTexture, which stores the texture's own path; the name the caller asked
    // for replaces it.
    source_ = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !initWithTexture(texture, rect)) return false;
    source_ = filename;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    texture_ = texture;
    // The rectangle's own size serves as the untrimmed size, so a 40 by 20 rectangle gives a 40 by
    // 20 sprite, rotated or not.
    setTextureRect(rect, rotated, rect.size);
    source_ = texture->getPath();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    showFrame(frame, frame->getName());
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame || !initWithSpriteFrame(frame)) return false;
    // showFrame has stored the frame's own name by now. The name looked up replaces it, and the
    // flag is set again in case the frame's own name was empty.
    source_ = frameName;
    fromFrameName_ = true;
    return true;
}

void Sprite::showFrame(SpriteFrame* frame, const std::string& source) {
    frame_ = frame;
    texture_ = frame->getTexture();
    offset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // A frame without a name is described as a file, by the path of its texture.
    fromFrameName_ = !source.empty();
    source_ = source.empty() && texture_ ? texture_->getPath() : source;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) showFrame(frame, frame->getName());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        showFrame(frame, frameName);
    }
}

// A frame built here is not stored in frame_, so isFrameDisplayed stays false for it.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_.get();
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_, offset_, getContentSize());
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A frame kept from before would still be returned by getSpriteFrame, with the old texture.
    frame_ = nullptr;
    if (texture) source_ = texture->getPath();
}

// The overload taking a texture leaves the rectangle alone, so the one covering the whole image is
// set here. A null texture returns first and leaves the sprite as it was.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    const Size size = texture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
    source_ = filename;
    fromFrameName_ = false;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int index) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    // An unknown animation or an index outside its frames changes nothing: with 4 frames, 0 to 3
    // are accepted.
    if (!animation || index < 0 || static_cast<std::size_t>(index) >= animation->getFrames().size()) return;
    setSpriteFrame(animation->getFrames()[static_cast<std::size_t>(index)]->getSpriteFrame());
}

bool Sprite::isPlaceholder() const {
    // Both are asked because a sprite made from a texture has no frame.
    return (frame_ && frame_->isPlaceholder()) || (texture_ && texture_->isPlaceholder());
}

std::string Sprite::describe() const {
    if (source_.empty()) return "";
    // A sprite showing the frame hero, flipped on x, gives: frame "hero" flipped-x.
    std::string text = std::string(fromFrameName_ ? "frame" : "file") + " \"" + source_ + "\"";
    if (flippedX_) text += " flipped-x";
    if (flippedY_) text += " flipped-y";
    if (isPlaceholder()) text += " (missing)";
    return text;
}

}  // namespace engine
