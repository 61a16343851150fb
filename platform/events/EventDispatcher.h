#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/EventListener.h"

namespace engine {

class Node;

// Hands events to listeners, on the engine thread. For each event the listeners of its kind are
// called in order: fixed priorities below 0 (lowest first), then the node-bound listeners by the draw
// order of their nodes in the running scene (front-most first), then fixed priorities above 0. A
// listener added or removed during a dispatch takes part from the next event on; removing one, even
// the one being called, is safe.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A listener of fixed priority 1 for the custom events of that name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // While disabled nothing is dispatched.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Touches and keys are held back while a scene transition runs; custom events still go out.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }

    bool hasEventListener(EventListener::Type type) const;
    std::size_t getListenerCount() const;

private:
    void add(EventListener* listener);
    // The active listeners of one type (and name, for custom events), in dispatch order, retained.
    std::vector<EventListener*> ordered(EventListener::Type type, const std::string* name) const;
    void forEachListenerOf(Node* target, bool recursive, const std::function<void(EventListener*)>& fn);
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);
    void dispatchMouse(EventMouse* event);
    void dispatchCustom(EventCustom* event);
    void sweep();

    std::vector<EventListener*> listeners_;  // retained, in the order they were added
    unsigned long serial_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    bool inputEnabled_ = true;
};

}  // namespace engine
