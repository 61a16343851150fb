#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace engine {

class Node;
class Touch;

// Something that happened, handed to the listeners of its kind one after the other until one
// stops it.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for listeners of fixed priority).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    // The codes the game tests; the Android back key arrives as KEY_BACK.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };

    explicit EventMouse(MouseEventType kind) : Event(Type::MOUSE), kind_(kind) {}
    MouseEventType getMouseEventType() const { return kind_; }
    void setScrollData(float x, float y) { scrollX_ = x; scrollY_ = y; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }
    void setCursorPosition(const Vec2& p) { cursor_ = p; }
    Vec2 getLocation() const { return cursor_; }

private:
    MouseEventType kind_;
    float scrollX_ = 0;
    float scrollY_ = 0;
    Vec2 cursor_;
};

// A named notice with an untyped pointer to whatever the sender passes along.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace engine
