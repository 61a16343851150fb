/*
 * Edits a string on behalf of a keyboard and mirrors it into the label that draws it. A single
 * static pointer says which field receives typed text and backspaces; attaching, detaching and
 * destruction keep it current. Keyboard edits go to the delegate first, then change input_, then
 * call show, which picks what the label displays. The label's own string may therefore be a
 * placeholder or a mask, and input_ is the real text.
 */
#include "platform/ui/TextFieldTTF.h"

#include "platform/base/Create.h"
#include "platform/base/Utf8.h"

namespace engine {

namespace {

// Returned by reference so that callers can reassign it. It holds no reference count, which is why
// the destructor must clear it.
TextFieldTTF*& attachedField() {
    static TextFieldTTF* field = nullptr;
    return field;
}

// Bytes of the last UTF-8 character of text.
size_t lastCharLength(const std::string& text) {
    size_t length = 1;
    // UTF-8 continuation bytes have the top bits 10, so the walk goes back over them to the lead
    // byte. For "aé" (61 C3 A9), A9 is passed and C3 stops it, giving 2. Empty text gives 0.
    while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80) {
        ++length;
    }
    return std::min(length, text.size());
}

}  // namespace

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    return textFieldWithPlaceHolder(placeholder, Size::ZERO, TextHAlignment::Left, fontName, fontSize);
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    return made(new TextFieldTTF(), [&](TextFieldTTF* field) {
        return field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize);
    });
}

TextFieldTTF::~TextFieldTTF() {
    if (attachedField() == this) {
        attachedField() = nullptr;
    }
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!initWithSystemFont("", fontName, fontSize, dimensions, alignment, TextVAlignment::Top)) {
        return false;
    }
    placeholder_ = placeholder;
    show();
    return true;
}

TextFieldTTF* TextFieldTTF::getAttached() {
    return attachedField();
}

void TextFieldTTF::typeText(const std::string& text) {
    if (TextFieldTTF* field = attachedField()) {
        field->insertText(text);
    }
}

void TextFieldTTF::deleteBackward() {
    if (TextFieldTTF* field = attachedField()) {
        field->deleteBackwardOnce();
    }
}

bool TextFieldTTF::attachWithIME() {
    if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) {
        return false;
    }
    // Reached after the delegate has agreed, so a refused attach leaves the earlier field
    // attached.
    TextFieldTTF* previous = attachedField();
    if (previous && previous != this) {
        previous->detachWithIME();
    }
    attachedField() = this;
    return true;
}

bool TextFieldTTF::detachWithIME() {
    // A field that is not attached returns false without its delegate being asked.
    if (attachedField() != this || (delegate_ && delegate_->onTextFieldDetachWithIME(this))) {
        return false;
    }
    attachedField() = nullptr;
    return true;
}

void TextFieldTTF::insertText(const std::string& text) {
    const size_t lineFeed = text.find('\n');
    // Text after the first line feed is dropped: "ab\ncd" inserts "ab", then offers "\n" to the
    // delegate and detaches unless refused. Without a line feed, find returns npos and substr
    // takes the whole text.
    const std::string insert = text.substr(0, lineFeed);
    if (!insert.empty() && !(delegate_ && delegate_->onTextFieldInsertText(this, insert.c_str(), insert.size()))) {
        input_ += insert;
        show();
    }
    if (lineFeed != std::string::npos && !(delegate_ && delegate_->onTextFieldInsertText(this, "\n", 1))) {
        detachWithIME();
    }
}

void TextFieldTTF::deleteBackwardOnce() {
    if (input_.empty()) {
        return;
    }
    const size_t length = lastCharLength(input_);
    // Copied out before the erase, so the delegate sees the character while the field still holds
    // it.
    const std::string deleted = input_.substr(input_.size() - length);
    if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted.c_str(), length)) {
        return;
    }
    input_.erase(input_.size() - length);
    show();
}

// Replaces the text without asking the delegate, and keeps line feeds, unlike insertText.
void TextFieldTTF::setString(const std::string& text) {
    input_ = text;
    show();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    show();
}

void TextFieldTTF::setSecureTextEntry(bool secure) {
    secure_ = secure;
    show();
}

int TextFieldTTF::getCharCount() const {
    return static_cast<int>(decodeUtf8(input_).size());
}

// The label shows the placeholder while the field is empty, dots for a secret text, else the text.
void TextFieldTTF::show() {
    if (input_.empty()) {
        // The qualified call matters: this class's own setString would overwrite input_ with the
        // placeholder and call show again.
        Label::setString(placeholder_);
        return;
    }
    Label::setString(secure_ ? std::string(decodeUtf8(input_).size(), '*') : input_);
}

std::string TextFieldTTF::describe() const {
    // A secure text is masked here too, so the description gives away its length but not its
    // content.
    return "text=\"" + (secure_ ? std::string(decodeUtf8(input_).size(), '*') : input_) + "\" placeholder=\"" +
           placeholder_ + "\"" + (isAttachedWithIME() ? " attached" : "");
}

}  // namespace engine
