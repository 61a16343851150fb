/*
 * Dims the screen through an inverted clip whose stencil is the spot sprite, so scaling and moving
 * that sprite opens, moves and closes the hole. Callers run setup, add the layer to a parent and
 * then call start; the opening sequence ends in onOpened, which turns on the judging of touches.
 * From then on the touch handler decides what reaches the game, and remove runs the callback and
 * detaches the layer.
 */
#include "core/tutorial/TutorialLayer.h"

#include <new>
#include <vector>

#include "core/tutorial/TutorialManager.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Animation.h"
#include "platform/textures/SpriteFrameCache.h"

TutorialLayer* TutorialLayer::create() {
    auto* layer = new (std::nothrow) TutorialLayer();
    return layer ? engine::made(layer) : nullptr;
}

// Either pointer can still be null here, because init may fail before both sprites are made.
TutorialLayer::~TutorialLayer() {
    if (spot_) spot_->release();
    if (gesture_) gesture_->release();
}

bool TutorialLayer::init() {
    if (!Layer::init()) return false;
    setName("TutorialLayer");
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Dimmed everywhere but where the round spot draws.
    spot_ = engine::Sprite::createWithSpriteFrameName("general_dialog_close_up.png");
    if (!spot_) return false;
    spot_->retain();
    spot_->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    spot_->setScale(0);
    auto* stencil = engine::Node::create();
    stencil->addChild(spot_);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setName("spotlight");
    clip->setContentSize(win);
    // Inverted, the dim colour draws only where the stencil does not; the alpha threshold makes
    // the hole follow the picture's visible shape instead of its full rectangle.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.1f);
    clip->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), win.width, win.height));
    addChild(clip);

    gesture_ = engine::Sprite::createWithSpriteFrameName("guide_gesture_0.png");
    if (!gesture_) return false;
    gesture_->retain();
    gesture_->setName("gesture");
    gesture_->setAnchorPoint(engine::Vec2(0, 1));
    gesture_->setVisible(false);
    addChild(gesture_);

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void TutorialLayer::setup(bool forced, const engine::Vec2& position, float scale, std::function<void()> done) {
    forced_ = forced;
    position_ = position;
    spotScale_ = scale;
    done_ = std::move(done);
}

void TutorialLayer::start() {
    spot_->stopAllActions();
    // The jump to the target happens at scale 40, while the hole spans the screen, so it is not
    // seen. Two moves of 0.5 s make the opening last one second.
    spot_->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::ScaleTo::create(kOpenTime, kWideScale)), engine::Place::create(position_),
        engine::EaseSineInOut::create(engine::ScaleTo::create(kOpenTime, spotScale_)),
        engine::CallFunc::create([this] { onOpened(); }), nullptr));
}

void TutorialLayer::onOpened() {
    gesture_->setPosition(position_);
    gesture_->setVisible(true);
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : {"guide_gesture_0.png", "guide_gesture_1.png"}) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    // With a frame missing the hand simply stays still; with both, one loop takes 0.5 s.
    if (frames.size() == 2) {
        gesture_->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kGestureFrameTime))));
    }
    activate();
}

bool TutorialLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!active_) return true;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    // The target under the spot gets the touch; anything else stops here.
    const bool onSpot = spot_->getBoundingBox().containsPoint(at);
    if (!forced_) {
        // After this dispatch: the layer goes with its listener.
        runAction(engine::CallFunc::create([this] { remove(); }));
    }
    // Returning true claims the touch, and the swallowing listener then keeps it from those
    // behind; false on the spot lets it through.
    return !onSpot;
}

void TutorialLayer::remove() {
    // Two touches can each queue a removal before the first one runs, and the callback may call
    // back in here; the flag makes later calls do nothing.
    if (removed_) return;
    removed_ = true;
    spot_->stopAllActions();
    unlisten();
    if (auto done = std::move(done_)) done();
    // The parent may hold the last reference, so no member may be used after this call.
    removeFromParentAndCleanup(true);
}

// Also covers a scene that goes away without remove: the running flag is cleared, but the done
// callback is not called. Peeking avoids making a new manager during shutdown.
void TutorialLayer::onExit() {
    if (TutorialManager* manager = TutorialManager::peekInstance()) manager->running = false;
    unlisten();
    Layer::onExit();
}

// Reached from both remove and onExit, so the pointer is cleared to make the second call harmless.
void TutorialLayer::unlisten() {
    if (!listener_) return;
    getEventDispatcher()->removeEventListener(listener_);
    listener_ = nullptr;
}
