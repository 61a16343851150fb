/*
 * Combines a text field with a blinking cursor and opens or closes the keyboard on taps. The
 * factory builds the field, the cursor and the touch listener; entering the scene connects the
 * listener and the delegate, and leaving it removes the listener. Typed text arrives at the
 * delegate methods, which change inputText first, then copy it to the field and last place the
 * cursor, because its position depends on the field's new width.
 */
#include "core/widgets/CursorTextField.h"

#include <cmath>

#include "core/host/AndroidControl.h"
#include "platform/actions/ActionInterval.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Texture2D.h"

using engine::Vec2;

namespace {
// Seconds for one fade, out or in, so a full blink takes half a second.
constexpr float kBlinkHalf = 0.25f;
constexpr float kTapSlack = 0.5f;
constexpr int kCursorWidth = 2;
}  // namespace

CursorTextField* CursorTextField::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                           float fontSize) {
    auto* widget = new CursorTextField();
    // Nothing else holds the widget yet, so a failed init can delete it directly; autorelease is
    // reached only on success.
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->textField = engine::TextFieldTTF::textFieldWithPlaceHolder("", fontName ? fontName : "", fontSize);
    widget->textField->setTextColor(engine::Color4B(0, 0, 0, 255));
    if (placeholder) widget->textField->setPlaceHolder(placeholder);
    widget->addChild(widget->textField, 0);
    widget->initCursorSprite(static_cast<int>(fontSize));
    widget->autorelease();
    return widget;
}

CursorTextField::~CursorTextField() {
    // The field may have been given another delegate, which must stay. Only a pointer to this
    // widget is cleared, so that the field cannot call a destroyed object.
    if (textField && textField->getDelegate() == this) textField->setDelegate(nullptr);
    // These releases balance the retains in initCursorSprite. The null checks cover a widget whose
    // init failed before that ran.
    if (cursorAction) cursorAction->release();
    if (listener) listener->release();
}

void CursorTextField::initCursorSprite(int height) {
    // A font size below 1 becomes 0 as an integer, and the texture still needs one row.
    auto* texture = engine::Texture2D::create("cursor", kCursorWidth, height > 0 ? height : 1,
                                              engine::PixelFormat::RGBA8888);
    cursorSprite = engine::Sprite::createWithTexture(texture);
    cursorSprite->setVisible(false);
    addChild(cursorSprite, 1);

    cursorAction = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(kBlinkHalf), engine::FadeIn::create(kBlinkHalf)));
    // The cursor's actions are stopped at each closing and this one is run again at the next
    // opening; the extra reference keeps it alive in between.
    cursorAction->retain();

    listener = engine::EventListenerTouchOneByOne::create();
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        touchBegin = touch->getLocation();
        // Touches outside the field are claimed too. Without that no end event would follow, and a
        // tap elsewhere could not close the keyboard.
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const Vec2 end = touch->getLocation();
        // A finger that moved is a drag of whatever lies below, not a tap on the field.
        if (std::fabs(end.x - touchBegin.x) > kTapSlack || std::fabs(end.y - touchBegin.y) > kTapSlack) {
            touchBegin = Vec2(-1, -1);
            return;
        }
        if (isInTextField(touch)) {
            openIME();
        } else {
            closeIME();
        }
    };
}

engine::Rect CursorTextField::getRect() const {
    const auto size = getContentSize();
    // Centred on the origin because isInTextField measures the touch from the anchor point: a 200
    // by 40 field covers x from -100 to 100 and y from -20 to 20.
    return engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height);
}

bool CursorTextField::isInTextField(const engine::Touch* touch) const {
    return getRect().containsPoint(convertTouchToNodeSpaceAR(touch));
}

void CursorTextField::onEnter() {
    Node::onEnter();
    // The listener is added at each entry and removed at each exit; the widget's own reference
    // lets the same one serve again.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    textField->setDelegate(this);
}

void CursorTextField::onExit() {
    Node::onExit();
    getEventDispatcher()->removeEventListener(listener);
}

void CursorTextField::openIME() {
    cursorSprite->setVisible(true);
    // A tap on a field that is already open comes here again, so the running blink is stopped
    // before the same action starts anew.
    cursorSprite->stopAllActions();
    cursorSprite->runAction(cursorAction);
    textField->attachWithIME();
}

void CursorTextField::closeIME() {
    cursorSprite->setVisible(false);
    cursorSprite->stopAllActions();
    textField->detachWithIME();
    AndroidControl::hideNavigationBar();
}

void CursorTextField::showText() { textField->setString(inputText); }

void CursorTextField::moveCursorToEnd() {
    // Half the width is the right edge of a text centred on x = 0. Without input the width is not
    // used, as the field may be showing its placeholder.
    cursorSprite->setPositionX(inputText.empty() ? 0.0f : textField->getContentSize().width / 2);
}

bool CursorTextField::onTextFieldInsertText(engine::TextFieldTTF*, const char* text, size_t length) {
    // The limit counts bytes, not characters. Once it is reached, further input is dropped but
    // still reported as handled, so the field does not insert it by itself.
    if (inputText.size() < kMaxBytes) {
        inputText.append(text, length);
        showText();
    }
    cursorSprite->setPositionX(textField->getContentSize().width / 2);
    return true;
}

bool CursorTextField::onTextFieldDeleteBackward(engine::TextFieldTTF*, const char*, size_t length) {
    // Takes length bytes off the end: "abc" with length 1 becomes "ab". The minimum stops the
    // subtraction from wrapping when more is asked for than is held, so the text simply becomes
    // empty.
    inputText.erase(inputText.size() - std::min(length, inputText.size()));
    showText();
    moveCursorToEnd();
    // Handled here: the field would otherwise take one more character off what is shown.
    return true;
}

bool CursorTextField::onTextFieldAttachWithIME(engine::TextFieldTTF*) {
    if (!inputText.empty()) moveCursorToEnd();
    // False lets the field go on and attach to the keyboard, which openIME relies on.
    return false;
}

bool CursorTextField::onTextFieldDetachWithIME(engine::TextFieldTTF*) { return false; }

std::string CursorTextField::getString() const { return textField->getString(); }

void CursorTextField::reset() {
    inputText.clear();
    showText();
}
