#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/events/Event.h"

namespace engine {

class Node;
class Touch;

// A set of callbacks for one kind of event. Registered with the dispatcher either bound to a node
// (called in the node's draw order, front-most first, only while the node is on stage) or with a fixed
// priority (lower first; negative ones before the node-bound listeners, positive ones after).
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, CUSTOM };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual bool checkAvailable() const { return true; }
    virtual EventListener* clone() const = 0;

    // Kept by the dispatcher.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // Registered, enabled, not paused, and its node (if any) on stage.
    bool isActive() const;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long serial_ = 0;
};

// One callback set per finger: a touch belongs to the listener whose onTouchBegan claimed it (returned
// true), which then gets its moves and its end. A swallowing listener keeps a claimed touch from the
// listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    // A listener that keeps its touches to itself and hands each phase to the owner's handlers,
    // the way a menu or a scroll view follows one finger.
    template <typename Owner>
    static EventListenerTouchOneByOne* createSwallowing(Owner* owner, bool (Owner::*began)(Touch*, Event*),
                                                        void (Owner::*moved)(Touch*, Event*),
                                                        void (Owner::*ended)(Touch*, Event*),
                                                        void (Owner::*cancelled)(Touch*, Event*)) {
        auto* listener = create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [owner, began](Touch* t, Event* e) { return (owner->*began)(t, e); };
        listener->onTouchMoved = [owner, moved](Touch* t, Event* e) { (owner->*moved)(t, e); };
        listener->onTouchEnded = [owner, ended](Touch* t, Event* e) { (owner->*ended)(t, e); };
        listener->onTouchCancelled = [owner, cancelled](Touch* t, Event* e) { (owner->*cancelled)(t, e); };
        return listener;
    }

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches claimed and not yet ended.
    std::vector<Touch*> claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
};

// All fingers of an event at once, for pinches; gets the touches no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce* clone() const override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    EventListenerMouse* clone() const override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

// Listens to the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    EventListenerCustom* clone() const override;
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    const std::string& getEventName() const { return eventName_; }
    std::function<void(EventCustom*)> onCustomEvent;

private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string eventName_;
};

}  // namespace engine
