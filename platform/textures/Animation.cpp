/*
 * Builds animations as lists of reference-counted frames, each pairing a SpriteFrame with its
 * delay units. The create functions return autoreleased objects, so a caller that keeps one must
 * hold its own reference.
 */
#include "platform/textures/Animation.h"

#include "platform/textures/TextureCache.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    auto* f = new AnimationFrame();
    f->frame_ = frame;
    f->delayUnits_ = delayUnits;
    f->autorelease();
    return f;
}

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* frame : frames) a->addSpriteFrame(frame);
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // Copies the pointers, not the frames: both animations share the AnimationFrame objects, but
    // adding a frame to one leaves the other as it was.
    a->frames_ = frames_;
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are skipped, so createWithSpriteFrames can end up with fewer frames than it was
    // given.
    if (frame) frames_.emplace_back(AnimationFrame::create(frame, 1));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    const Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    // Units of 1, 2 and 1 add up to 4.
    for (const auto& frame : frames_) total += frame->getDelayUnits();
    return total;
}

}  // namespace engine
