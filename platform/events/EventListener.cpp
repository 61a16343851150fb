/*
 * Creates and copies the listener kinds and decides whether a listener may be called at this
 * moment. Each create() returns an autoreleased object, so it has to be registered or retained to
 * last. Each clone() starts from create() and takes over the callbacks, but not the registration,
 * node, priority, or the enabled and paused flags.
 */
#include "platform/events/EventListener.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace engine {

bool EventListener::isActive() const {
    // A listener of fixed priority has no node and skips the last test.
    return registered_ && enabled_ && !paused_ && (!node_ || node_->isRunning());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

// claimedTouches is left empty in the copy: touches in progress stay with the listener that
// claimed them.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallow_ = swallow_;
    return copy;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

EventListenerMouse* EventListenerMouse::create() { return autoreleased(new EventListenerMouse()); }

EventListenerMouse* EventListenerMouse::clone() const {
    auto* copy = create();
    copy->onMouseDown = onMouseDown;
    copy->onMouseUp = onMouseUp;
    copy->onMouseMove = onMouseMove;
    copy->onMouseScroll = onMouseScroll;
    return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom();
    l->eventName_ = eventName;
    l->onCustomEvent = callback;
    return autoreleased(l);
}

// The name has no setter, so it goes through create() with the callback.
EventListenerCustom* EventListenerCustom::clone() const { return create(eventName_, onCustomEvent); }

}  // namespace engine
