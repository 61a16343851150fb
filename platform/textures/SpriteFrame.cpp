/*
 * Makes autoreleased frames; every way of creating one ends in the longest createWithTexture,
 * which returns null for a null texture.
 */
#include "platform/textures/SpriteFrame.h"

#include "platform/textures/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A frame without trimming: not turned, no offset, and an untrimmed size equal to the
    // rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture. The name and the placeholder mark are not arguments here, so
    // they are carried over separately below, as a newly added field would have to be.
    SpriteFrame* copy = createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
    if (copy) {
        copy->name_ = name_;
        copy->placeholder_ = placeholder_;
    }
    return copy;
}

}  // namespace engine
