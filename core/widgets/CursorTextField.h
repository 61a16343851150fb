#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextFieldTTF.h"

namespace engine {
class Action;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

// A one-line text input with a blinking cursor: a tap inside opens the input method, a tap outside
// closes it; it keeps its own text and accepts input until the text holds 20 bytes.
class CursorTextField : public engine::Node, public engine::TextFieldDelegate {
public:
    static constexpr std::size_t kMaxBytes = 20;

    static CursorTextField* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    ~CursorTextField() override;

    void initCursorSprite(int height);
    bool isInTextField(const engine::Touch* touch) const;
    engine::Rect getRect() const;
    void openIME();
    void closeIME();
    std::string getString() const;
    void reset();

    void onEnter() override;
    void onExit() override;
    bool onTextFieldAttachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const char* deleted, size_t length) override;

    engine::TextFieldTTF* getTextField() const { return textField; }
    engine::Sprite* getCursor() const { return cursorSprite; }

    std::string getDescription() const override { return "CursorTextField"; }

protected:
    CursorTextField() = default;

private:
    void showText();
    void moveCursorToEnd();

    engine::Vec2 touchBegin;
    engine::Sprite* cursorSprite = nullptr;              // child
    engine::Action* cursorAction = nullptr;              // retained
    engine::TextFieldTTF* textField = nullptr;           // child
    engine::EventListenerTouchOneByOne* listener = nullptr;  // retained
    std::string inputText;
};
