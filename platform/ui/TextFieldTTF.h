#pragma once

#include <string>

#include "platform/labels/Label.h"

namespace engine {

class TextFieldTTF;

// Lets a text field's owner refuse what the input method does: each call returns true to stop it.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t length) { return false; }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deleted, size_t length) { return false; }
};

// A one-line text input in the system font. It shows the placeholder (in its own colour) while empty.
// Attaching opens the input method; headless, typeText and deleteBackward stand for the keyboard and go
// to the attached field, if any. A line feed closes the input method instead of being inserted.
class TextFieldTTF : public Label {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    ~TextFieldTTF() override;

    // The field the input method types into, or null.
    static TextFieldTTF* getAttached();
    // The keyboard, headless: text (UTF-8) or one backspace for the attached field.
    static void typeText(const std::string& text);
    static void deleteBackward();

    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttachedWithIME() const { return getAttached() == this; }

    void insertText(const std::string& text);
    void deleteBackwardOnce();

    // The typed text (not the placeholder).
    void setString(const std::string& text) override;
    const std::string& getString() const override { return input_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setColorSpaceHolder(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& getColorSpaceHolder() const { return placeholderColor_; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return secure_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    TextFieldDelegate* getDelegate() const { return delegate_; }
    // Characters, not bytes.
    int getCharCount() const;

    std::string getDescription() const override { return "TextField"; }
    std::string describe() const override;

protected:
    TextFieldTTF() = default;
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

private:
    void show();

    std::string input_;
    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(127, 127, 127, 255);
    bool secure_ = false;
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace engine
