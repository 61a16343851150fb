/*
 * Gives nodes one-off changes that happen within a single update and ignore the progress value.
 * Run alone, an action gets its update from step; inside a sequence or spawn the parent calls
 * update directly. Reversal depends on what can be undone: show and hide swap, flips invert their
 * flag, and the rest return an equal copy. Most updates do nothing without a target.
 */
#include "platform/actions/ActionInstant.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace engine {

// The delta is ignored. Since isDone is true from the start, the caller is expected to step once
// and then drop the action.
void ActionInstant::step(float) { update(1.0f); }

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* r = new RemoveSelf();
    r->cleanup_ = cleanup;
    return autoreleased(r);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
RemoveSelf* RemoveSelf::reverse() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* p = new Place();
    p->position_ = position;
    return autoreleased(p);
}
Place* Place::clone() const { return create(position_); }
// No earlier position is recorded, so the reverse places the node at the same point again.
Place* Place::reverse() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

FlipX* FlipX::create(bool flipped) {
    auto* f = new FlipX();
    f->flipped_ = flipped;
    return autoreleased(f);
}
FlipX* FlipX::clone() const { return create(flipped_); }
FlipX* FlipX::reverse() const { return create(!flipped_); }
void FlipX::update(float) {
    // The cast gives null for a node that is not a sprite and also for a null target, so one test
    // covers both.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    auto* f = new FlipY();
    f->flipped_ = flipped;
    return autoreleased(f);
}
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }
void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedY(flipped_);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* c = new CallFunc();
    c->function_ = function;
    return autoreleased(c);
}
CallFunc* CallFunc::clone() const { return create(function_); }
CallFunc* CallFunc::reverse() const { return create(function_); }
// Goes through the virtual execute, so a derived class can replace the call while keeping the
// timing.
void CallFunc::update(float) { execute(); }
void CallFunc::execute() {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* c = new CallFuncN();
    c->function_ = function;
    return autoreleased(c);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return create(function_); }
void CallFuncN::update(float) {
    // Only the function is tested here; it receives target_ as it stands, so it must cope with
    // null if the action may run without a target.
    if (function_) function_(target_);
}

}  // namespace engine
