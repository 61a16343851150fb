/*
 * Adds two help pictures and a still hand to the base spotlight. The pictures are made hidden in
 * init and placed around the target only when the hole has closed, using the position given to
 * setup, which therefore has to run before start.
 */
#include "core/tutorial/TutorialEgyptBonus.h"

#include <new>

#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {

const engine::Vec2 kGestureShift(-80, 20);
const engine::Vec2 kTapStartShift(0, 250);
const engine::Vec2 kInfoShift(0, 120);

}  // namespace

TutorialEgyptBonus* TutorialEgyptBonus::create() {
    auto* layer = new (std::nothrow) TutorialEgyptBonus();
    return layer ? engine::made(layer) : nullptr;
}

bool TutorialEgyptBonus::init() {
    if (!TutorialLayer::init()) return false;
    setName("TutorialEgyptBonus");
    tapStart_ = engine::Sprite::createWithSpriteFrameName("tutorial_tap_start.png");
    info_ = engine::Sprite::createWithSpriteFrameName("tutorial_egypt_info.png");
    if (!tapStart_ || !info_) return false;
    tapStart_->setName("tapStart");
    info_->setName("info");
    for (engine::Sprite* sprite : {tapStart_, info_}) {
        sprite->setVisible(false);
        addChild(sprite, 10);
    }
    getGesture()->setSpriteFrame("guide_gesture_move.png");
    return true;
}

// Replaces the base version without calling it, so the two-frame hand loop never starts. That
// makes the activate call below essential: without it the layer would go on swallowing every
// touch.
void TutorialEgyptBonus::onOpened() {
    // The hand stands still: the help says what to do.
    getGesture()->setPosition(position_ + kGestureShift);
    getGesture()->setVisible(true);
    tapStart_->setPosition(position_ + kTapStartShift);
    tapStart_->setVisible(true);
    info_->setPosition(position_ + kInfoShift);
    info_->setVisible(true);
    activate();
}
