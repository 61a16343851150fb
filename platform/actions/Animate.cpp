/*
 * Turns the progress of an interval into the index of an animation frame and shows that frame on a
 * sprite. Creation works out where in a loop each frame starts, starting remembers the sprite's
 * present frame, and each update looks up the latest start already reached. The sprite is touched
 * only when the index changes.
 */
#include "platform/actions/Animate.h"

#include <cmath>

#include "platform/log/SystemLog.h"
#include "platform/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    // A loop count of 0 is played as one loop, here and in update.
    a->initWithDuration(animation->getDuration() * static_cast<float>(std::max(animation->getLoops(), 1u)));
    const float total = animation->getTotalDelayUnits();
    float at = 0;
    for (const auto& frame : animation->getFrames()) {
        // Delay units of 1, 2 and 1 give starts of 0, 0.25 and 0.75. With a total of 0 all starts
        // are 0, and update then picks the last frame.
        a->starts_.push_back(total > 0 ? at / total : 0.0f);
        at += frame->getDelayUnits();
    }
    a->autorelease();
    return a;
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    Animation* backwards = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) backwards->addSpriteFrame((*it)->getSpriteFrame());
    backwards->setDelayPerUnit(animation_->getDelayPerUnit());
    backwards->setLoops(animation_->getLoops());
    backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
    current_ = -1;
    if (!sprite) SystemLog::write(SystemLog::Priority::Warn, "engine", "Animate runs on a node that is not a sprite");
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    // This also applies when the action is stopped early. original_ is null if the sprite had no
    // frame at the start, and then nothing is put back.
    if (sprite && animation_->getRestoreOriginalFrame() && original_) sprite->setSpriteFrame(original_.get());
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const float loops = static_cast<float>(std::max(animation_->getLoops(), 1u));
    float within = 1.0f;
    if (t < 1.0f) {
        // With 3 loops, t = 0.5 gives 1.5, which is halfway through the second loop. At t = 1 the
        // fraction would fall back to 0 and show the first frame, so the end is handled apart.
        within = t * loops;
        within -= std::floor(within);
    }
    int index = 0;
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        // The scan keeps the last match: with starts 0, 0.25 and 0.75, a position of 0.5 selects
        // index 1.
        if (starts_[i] <= within) index = static_cast<int>(i);
    }
    if (t >= 1.0f) index = static_cast<int>(frames.size()) - 1;
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)]->getSpriteFrame());
}

}  // namespace engine
