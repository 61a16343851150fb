/*
 * Keeps a list of retained listeners and routes each event to those of its kind. dispatchEvent()
 * picks a routine by event type, and that routine walks a retained, sorted copy from ordered(),
 * asking isActive() again before a call because an earlier callback may have removed, paused or
 * disabled a later listener. Removal only clears registered_; sweep() does the erasing and
 * releasing. It holds off while dispatching_ is above 0, so nothing leaves listeners_ in the
 * middle of an event.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/director/Director.h"
#include "platform/events/Touch.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// Releases the snapshot of listeners taken for one dispatch.
struct Snapshot {
    // Filled from ordered(), which has already retained each entry; the destructor gives those
    // references back on a break or early return too. Copying a Snapshot would release them twice.
    std::vector<EventListener*> listeners;
    ~Snapshot() {
        for (EventListener* l : listeners) l->release();
    }
};

// A null name means that the type alone decides. A name may be passed only together with
// Type::CUSTOM, because the cast below relies on it.
bool matches(const EventListener* l, EventListener::Type type, const std::string* name) {
    if (l->getType() != type) return false;
    if (!name) return true;
    return static_cast<const EventListenerCustom*>(l)->getEventName() == *name;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) {
        // Someone else may still hold the listener. With the flag left set, another dispatcher
        // would refuse it as registered already.
        l->registered_ = false;
        l->release();
    }
}

// Takes the reference that sweep() or the destructor later gives back. Callers have turned away
// registered listeners and set node_ and fixedPriority_ beforehand.
void EventDispatcher::add(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listener->serial_ = ++serial_;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "listener is registered already");
        return;
    }
    // A plain pointer, with no reference taken on the node: the listener has to be removed before
    // its node is destroyed, since isActive() calls into the node.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "listener is registered already");
        return;
    }
    // Raising 0 to 1 puts the listener among those called after the node-bound ones, level with
    // the listeners from addCustomEventListener().
    if (priority == 0) {
        SystemLog::write(SystemLog::Priority::Warn, "engine", "fixed priority 0 is for node-bound listeners; using 1");
        priority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    // The new listener is autoreleased, so the reference taken on registration is what keeps it
    // alive. The caller gets a borrowed pointer, good for a later removeEventListener().
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Null and unregistered listeners are ignored, so removing one twice does no harm.
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    // Forgetting the claims keeps a listener that is added again from receiving the rest of a
    // touch it took before its removal.
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->claimedTouches.clear();
    sweep();
}

// Runs fn on the listeners bound to target and, if recursive, on those of its whole subtree,
// scanning the full list once per node. A null target matches the listeners of fixed priority, as
// their node_ is null, and has no children to descend into.
void EventDispatcher::forEachListenerOf(Node* target, bool recursive,
                                        const std::function<void(EventListener*)>& fn) {
    // Walking a copy leaves fn free to change listeners_ without invalidating the loop.
    std::vector<EventListener*> copy = listeners_;
    for (EventListener* l : copy) {
        if (l->node_ == target) fn(l);
    }
    if (recursive && target) {
        for (Node* child : target->getChildren()) forEachListenerOf(child, true, fn);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    // Only marks the listeners; the single sweep() afterwards covers the whole subtree.
    forEachListenerOf(target, recursive, [](EventListener* l) { l->registered_ = false; });
    sweep();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (EventListener* l : listeners_) {
        if (l->getType() == type) l->registered_ = false;
    }
    sweep();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (EventListener* l : listeners_) {
        if (matches(l, EventListener::Type::CUSTOM, &eventName)) l->registered_ = false;
    }
    sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_) l->registered_ = false;
    sweep();
}

// Sets the flag on listeners registered at this moment. One bound to the same node later is not
// paused by this call.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forEachListenerOf(target, recursive, [](EventListener* l) { l->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forEachListenerOf(target, recursive, [](EventListener* l) { l->paused_ = false; });
}

void EventDispatcher::sweep() {
    // Within a dispatch the marked listeners stay in the list; dispatchEvent() calls here again
    // once the counter is back at 0.
    if (dispatching_ > 0) return;
    std::vector<EventListener*> gone;
    std::erase_if(listeners_, [&gone](EventListener* l) {
        if (l->registered_) return false;
        gone.push_back(l);
        return true;
    });
    // Released only after listeners_ is complete again, because a release can destroy the listener
    // along with whatever its callbacks captured, and such destructors may call back into the
    // dispatcher. node_ is cleared for listeners that somebody else still holds.
    for (EventListener* l : gone) {
        l->node_ = nullptr;
        l->release();
    }
}

// Paused and disabled listeners count; those marked for removal but not yet swept do not.
bool EventDispatcher::hasEventListener(EventListener::Type type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [type](const EventListener* l) { return l->registered_ && l->getType() == type; });
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return l->registered_; }));
}

// Sorts three groups apart and joins them. With fixed priorities 5, -1 and -3 and two bound
// listeners, the result is -3, -1, the front node's listener, the back node's listener, 5.
std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type, const std::string* name) const {
    std::vector<EventListener*> fixedBefore, fixedAfter, bound;
    for (EventListener* l : listeners_) {
        if (!matches(l, type, name) || !l->isActive()) continue;
        if (l->node_) {
            bound.push_back(l);
        } else {
            (l->fixedPriority_ < 0 ? fixedBefore : fixedAfter).push_back(l);
        }
    }
    // The sorts are stable, so listeners of equal priority keep the order in which they were
    // added.
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
    std::stable_sort(fixedAfter.begin(), fixedAfter.end(), byPriority);
    // The scene is walked only when some listener needs a draw position.
    if (!bound.empty()) {
        std::unordered_map<const Node*, std::size_t> drawIndex;
        std::size_t next = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            scene->visitInDrawOrder([&drawIndex, &next](Node* node) { drawIndex[node] = next++; });
        }
        // Nodes outside the running scene (a notice layer, say) count as behind everything.
        auto indexOf = [&drawIndex](const EventListener* l) {
            auto it = drawIndex.find(l->node_);
            // Adding 1 reserves 0 for nodes that were not visited. Nodes drawn first, second and
            // third get 1, 2 and 3 and are called as 3, 2, 1, with the zeros last. Without a
            // running scene all are 0 and stay in the order added.
            return it == drawIndex.end() ? std::size_t{0} : it->second + 1;
        };
        std::stable_sort(bound.begin(), bound.end(),
                         [&indexOf](const EventListener* a, const EventListener* b) { return indexOf(a) > indexOf(b); });
    }
    std::vector<EventListener*> result;
    result.reserve(fixedBefore.size() + bound.size() + fixedAfter.size());
    result.insert(result.end(), fixedBefore.begin(), fixedBefore.end());
    result.insert(result.end(), bound.begin(), bound.end());
    result.insert(result.end(), fixedAfter.begin(), fixedAfter.end());
    // These references pass to the caller, which wraps the result in a Snapshot to release them.
    for (EventListener* l : result) l->retain();
    return result;
}

// The event's type must agree with its class, as the casts below depend on it. With input
// disabled, touch, key and mouse events are dropped, not queued.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    ++dispatching_;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            if (inputEnabled_) dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            if (inputEnabled_) dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::MOUSE:
            if (inputEnabled_) dispatchMouse(static_cast<EventMouse*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
    // Lowered first, or sweep() would return at once. A custom event sent from a touch callback
    // takes the counter from 1 to 2 and back to 1, so its sweep does nothing and the outer one
    // cleans up.
    --dispatching_;
    sweep();
}

// The event lives on the stack and delivery is finished on return, so listeners must not keep the
// pointer.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    Snapshot snapshot{ordered(EventListener::Type::CUSTOM, &event->getEventName())};
    for (EventListener* l : snapshot.listeners) {
        if (!l->isActive()) continue;
        event->setCurrentTarget(l->node_);
        static_cast<EventListenerCustom*>(l)->onCustomEvent(event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    Snapshot snapshot{ordered(EventListener::Type::KEYBOARD, nullptr)};
    for (EventListener* l : snapshot.listeners) {
        if (!l->isActive()) continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(l);
        const auto& callback = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        // A listener that handles only presses is passed over for releases, and the next one gets
        // its turn.
        if (!callback) continue;
        event->setCurrentTarget(l->node_);
        callback(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchMouse(EventMouse* event) {
    Snapshot snapshot{ordered(EventListener::Type::MOUSE, nullptr)};
    for (EventListener* l : snapshot.listeners) {
        if (!l->isActive()) continue;
        auto* mouse = static_cast<EventListenerMouse*>(l);
        // Points at the listener's own member, avoiding a copy of the std::function. The switch
        // covers every MouseEventType, so it is set before it is read.
        const std::function<void(EventMouse*)>* callback = nullptr;
        switch (event->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN: callback = &mouse->onMouseDown; break;
            case EventMouse::MouseEventType::MOUSE_UP: callback = &mouse->onMouseUp; break;
            case EventMouse::MouseEventType::MOUSE_MOVE: callback = &mouse->onMouseMove; break;
            case EventMouse::MouseEventType::MOUSE_SCROLL: callback = &mouse->onMouseScroll; break;
        }
        if (!*callback) continue;
        event->setCurrentTarget(l->node_);
        (*callback)(event);
        if (event->isStopped()) break;
    }
}

// Offers each touch to the one-by-one listeners in turn, then passes what is left to the
// all-at-once listeners in one call. If a swallowing listener takes finger A of A and B, the
// second group sees only B.
void EventDispatcher::dispatchTouch(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    std::vector<Touch*> unswallowed = event->getTouches();

    if (code == Code::BEGAN) {
        // A new touch may sit where an old one was freed; no listener owns it yet.
        for (EventListener* l : listeners_) {
            if (auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
                for (Touch* touch : event->getTouches()) std::erase(one->claimedTouches, touch);
            }
        }
    }
    Snapshot single{ordered(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr)};
    for (Touch* touch : event->getTouches()) {
        for (EventListener* l : single.listeners) {
            if (!l->isActive() || event->isStopped()) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            auto& claimed = listener->claimedTouches;
            const auto owned = std::find(claimed.begin(), claimed.end(), touch);
            bool takes = false;
            event->setCurrentTarget(l->node_);
            if (code == Code::BEGAN) {
                takes = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // onTouchBegan may have removed its own listener, which cleared the claims; adding
                // one now would leave a stale touch behind.
                if (takes && l->registered_) claimed.push_back(touch);
            } else if (owned != claimed.end()) {
                takes = true;
                // Erased before the callback runs, because a callback that removes the listener
                // clears claimedTouches and would invalidate the iterator.
                if (code != Code::MOVED) claimed.erase(owned);
                const auto& callback = code == Code::MOVED   ? listener->onTouchMoved
                                       : code == Code::ENDED ? listener->onTouchEnded
                                                             : listener->onTouchCancelled;
                if (callback) callback(touch, event);
            }
            // Holds for every phase: moves and the end of a swallowed touch are hidden as well.
            // Without swallowing, several listeners can claim the same touch.
            if (takes && listener->isSwallowTouches()) {
                std::erase(unswallowed, touch);
                break;
            }
        }
        // A stop ends the whole event, including its remaining touches and the all-at-once
        // listeners.
        if (event->isStopped()) return;
    }
    if (unswallowed.empty()) return;

    Snapshot all{ordered(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr)};
    for (EventListener* l : all.listeners) {
        if (!l->isActive()) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(l);
        const auto& callback = code == Code::BEGAN   ? listener->onTouchesBegan
                               : code == Code::MOVED ? listener->onTouchesMoved
                               : code == Code::ENDED ? listener->onTouchesEnded
                                                     : listener->onTouchesCancelled;
        if (!callback) continue;
        event->setCurrentTarget(l->node_);
        callback(unswallowed, event);
        if (event->isStopped()) break;
    }
}

}  // namespace engine
