/*
 * Builds one message box with all its buttons and then shows the ones a mode asks for. A caller
 * creates it, stores a parent with setParentAndzOrder, sets the text and then the mode, or both
 * through setNetworkError, and calls show. The button handlers lead to dismiss, and the close
 * callback runs only when the closing animation has ended, through afterDismissCallback.
 * GeneralDialogManager supplies the hooks for relogin, quit and the return to the world, and is
 * told to delete the dialog at the end.
 */
#include "core/dialog/generic/GeneralDialog.h"

#include "core/audio/MusicPlayer.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/StringsManager.h"
#include "platform/labels/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kBelowCentre = 15.0f;
constexpr float kButtonY = -90.0f;
constexpr float kLeft = -130.0f;
constexpr float kRight = 130.0f;
constexpr float kFontSize = 30.0f;
constexpr float kMaxLabelHeight = 150.0f;

struct ButtonLook {
    const char* normal;
    const char* pressed;
    float x;
};

// In the order of GeneralDialog::Button.
const ButtonLook kButtons[GeneralDialog::BUTTON_COUNT] = {
    {"general_dialog_cancel_normal.png", "general_dialog_cancel_push.png", kRight},
    {"general_dialog_ok_normal.png", "general_dialog_ok_push.png", kLeft},
    {"general_dialog_quit_normal.png", "general_dialog_quit_push.png", kLeft},
    {"general_dialog_retry_normal.png", "general_dialog_retry_push.png", kLeft},
    {"general_dialog_login_normal.png", "general_dialog_login_push.png", kRight},
    {"general_dialog_lobby_up.png", "general_dialog_lobby_down.png", kRight},
};

struct ModeLook {
    int mode;
    const char* title;
};

const ModeLook kModes[] = {
    {GeneralDialog::MESSAGE, "general_dialog_title_message.png"},
    {GeneralDialog::CONFIRM, "general_dialog_title_confirm.png"},
    {GeneralDialog::NETWORK_ERROR, "general_dialog_title_message.png"},
    {GeneralDialog::QUIT, "general_dialog_title_quit.png"},
};

struct SecondButton {
    GeneralDialog::Button button;
    GeneralDialogManager::Action* action;  // the manager's hook, read when the dialog has closed
};

// Chooses the button beside Retry in a network error. For RETRY_QUIT it is the quit button with
// the quit hook; an unlisted type gives a plain close button with no hook, and setNetworkError
// then leaves the close callback as it was.
SecondButton secondButtonFor(int type) {
    switch (type) {
        case GeneralDialog::RETRY_RELOGIN:
            return {GeneralDialog::RELOGIN, &GeneralDialogManager::reLogin};
        case GeneralDialog::RETRY_QUIT:
            return {GeneralDialog::QUIT_BUTTON, &GeneralDialogManager::quit};
        case GeneralDialog::RETRY_TO_WORLD:
            return {GeneralDialog::TO_WORLD, &GeneralDialogManager::backToWorld};
        default:
            return {GeneralDialog::CLOSE, nullptr};
    }
}

void runHook(const GeneralDialogManager::Action& action) {
    if (action) {
        action();
    }
}

void playClick() { MusicPlayer::getInstance()->playEffect("click", false); }

}  // namespace

GeneralDialog* GeneralDialog::create(engine::Node* parent, int zOrder) {
    return createDialog<GeneralDialog>(parent, zOrder);
}

GeneralDialog::~GeneralDialog() {
    // The null tests are needed because createDialog deletes a dialog whose init failed, which can
    // happen before all of these were made.
    for (engine::Ref* held : {static_cast<engine::Ref*>(title_), static_cast<engine::Ref*>(label_)}) {
        if (held != nullptr) {
            held->release();
        }
    }
    for (engine::MenuItemSprite* button : buttons_) {
        if (button != nullptr) {
            button->release();
        }
    }
}

bool GeneralDialog::init() {
    if (!ScaleDialog::init()) {
        return false;
    }
    // createDialog stored its arguments before init and they are cleared here, so the parent and
    // z-order given to create do not last. Until setParentAndzOrder stores a parent, the base's
    // show test fails.
    storedParent = nullptr;
    mode_ = 0;
    storedZOrder = Z_ORDER;
    // The dialog sits 15 below the centre; the mask is its child and moves up by the same 15, so
    // the two shifts cancel out for it.
    setPosition(ScreenAdapter::detail::s_center - engine::Vec2(0.0f, kBelowCentre));
    getMask()->setPosition(getMask()->getPosition() + engine::Vec2(0.0f, kBelowCentre));

    auto* background = engine::Sprite::createWithSpriteFrameName("general_dialog_bg.png");
    auto* title = engine::Sprite::createWithSpriteFrameName("general_dialog_title_success.png");
    const std::string font = StringsManager::getInstance()->getString("system_word_font", "Arial");
    // The text is a placeholder until setMode. A width of 500 with height 0 lets lines wrap and
    // the height grow, which checkLableHight then measures.
    auto* label = engine::Label::createWithSystemFont("Yo!", font, kFontSize, engine::Size(500.0f, 0.0f),
                                                      engine::TextHAlignment::Center,
                                                      engine::TextVAlignment::Center);
    auto* menu = engine::Menu::create();
    if (background == nullptr || title == nullptr || label == nullptr || menu == nullptr) {
        return false;
    }
    background->setPosition(0.0f, 25.0f);
    contentNode->addChild(background, -1);
    setContentSize(background->getContentSize());

    title_ = title;
    title_->retain();
    title_->setPosition(0.0f, 138.0f);
    contentNode->addChild(title_, 0);

    label_ = label;
    label_->retain();
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(0.0f, 27.0f);
    contentNode->addChild(label_, 0);

    using Handler = void (GeneralDialog::*)(engine::Ref*);
    // Same order as kButtons. Retry shares the OK handler, while relogin and lobby only close,
    // since their hook runs from the close callback after the dismissal.
    const Handler handlers[BUTTON_COUNT] = {
        &GeneralDialog::onClickCloseButton, &GeneralDialog::onClickOkButton, &GeneralDialog::onClickQuitButton,
        &GeneralDialog::onClickOkButton,    &GeneralDialog::onClickCloseButton, &GeneralDialog::onClickCloseButton,
    };
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        auto* normal = engine::Sprite::createWithSpriteFrameName(kButtons[i].normal);
        auto* pressed = engine::Sprite::createWithSpriteFrameName(kButtons[i].pressed);
        if (normal == nullptr || pressed == nullptr) {
            return false;
        }
        const Handler handler = handlers[i];
        buttons_[i] = engine::MenuItemSprite::create(normal, pressed, [this, handler](engine::Ref* sender) {
            (this->*handler)(sender);
        });
        if (buttons_[i] == nullptr) {
            return false;
        }
        buttons_[i]->retain();
        buttons_[i]->setPosition(kButtons[i].x, kButtonY);
        menu->addChild(buttons_[i]);
    }
    menu->setPosition(0.0f, 0.0f);
    contentNode->addChild(menu, 10);
    return true;
}

// Only stores the values: unlike the base version, it does not move or detach a dialog that is
// already attached.
void GeneralDialog::setParentAndzOrder(engine::Node* parent, int zOrder) {
    resetParentAndzOrder();
    storedParent = parent;
    storedZOrder = zOrder;
}

void GeneralDialog::resetParentAndzOrder() {
    storedParent = nullptr;
    storedZOrder = Z_ORDER;
}

void GeneralDialog::show() {
    if (checkNeedShow()) {
        ScaleDialog::show();
    }
}

void GeneralDialog::dismiss() {
    if (checkNeedDismiss()) {
        ScaleDialog::dismiss();
    }
}

void GeneralDialog::onShowActionFinished() { ScaleDialog::onShowActionFinished(); }

void GeneralDialog::onDismissActionFinished() {
    // Keep this dialog alive through its own removal from the list.
    retain();
    ScaleDialog::onDismissActionFinished();
    GeneralDialogManager::deleteDialog(this);
    release();
}

void GeneralDialog::setRetryButton(Callback callback) { okCallback_ = std::move(callback); }

void GeneralDialog::setCloseButton(Callback callback) {
    closeCallback_ = std::move(callback);
    // The wrapper runs at the end of a dismissal whichever button began it, so outside a network
    // error an OK tap ends in the close callback too. It reads closeCallback_ when it runs, not
    // now.
    if (closeCallback_) {
        afterDismissCallback = [this](engine::Node*) { closeCallback_(this); };
    }
}

// Takes effect at the next setMode, which copies the text into the label, so set the text first.
void GeneralDialog::setText(const std::string& text) { text_ = text; }

// Starts with all buttons hidden, so a change of mode keeps none of the old ones. NETWORK_ERROR
// falls to the default case and shows none; setNetworkError places its two buttons afterwards.
void GeneralDialog::setMode(int mode) {
    mode_ = mode;
    for (engine::MenuItemSprite* button : buttons_) {
        button->setVisible(false);
    }
    for (const ModeLook& look : kModes) {
        if (look.mode == mode) {
            title_->setSpriteFrame(look.title);
        }
    }
    label_->setVisible(true);
    label_->setString(text_);
    checkLableHight();
    switch (mode) {
        case MESSAGE:
            placeButton(OK, 0.0f);
            break;
        case CONFIRM:
            placeButton(OK, kLeft);
            placeButton(CLOSE, kRight);
            break;
        case QUIT:
            placeButton(QUIT_BUTTON, kLeft);
            placeButton(CLOSE, kRight);
            break;
        default:
            break;
    }
}

void GeneralDialog::setNetworkError(const std::string& text, int type) {
    setText(text);
    setMode(NETWORK_ERROR);
    placeButton(RETRY, kLeft);
    const SecondButton second = secondButtonFor(type);
    placeButton(second.button, kRight);
    if (second.action != nullptr) {
        GeneralDialogManager::Action* action = second.action;
        setCloseButton([action](engine::Ref*) { runHook(*action); });
    }
}

// The x is given per call because the same button changes place: OK stands at 0 in a message and
// at -130 in a confirmation.
void GeneralDialog::placeButton(Button button, float x) {
    buttons_[button]->setPosition(x, kButtonY);
    buttons_[button]->setVisible(true);
}

// Call it after the text is set. The size goes back to 30 first, so a shrink for an earlier long
// text is not carried over; a label 200 high then gets 30 * 150 / 200 = 22.5.
void GeneralDialog::checkLableHight() {
    label_->setSystemFontSize(kFontSize);
    const float height = label_->getContentSize().height;
    if (height > kMaxLabelHeight) {
        label_->setSystemFontSize(kFontSize * kMaxLabelHeight / height);
    }
}

void GeneralDialog::onClickCloseButton(engine::Ref* /*sender*/) {
    playClick();
    dismiss();
}

void GeneralDialog::onClickOkButton(engine::Ref* /*sender*/) {
    playClick();
    if (mode_ == NETWORK_ERROR) {
        // Retry must not also run the second button's action when the dialog has closed.
        afterDismissCallback = nullptr;
    }
    // The callback runs before the dismissal starts and gets null, not the button, as its sender.
    if (okCallback_) {
        okCallback_(nullptr);
    }
    dismiss();
}

void GeneralDialog::onClickQuitButton(engine::Ref* /*sender*/) {
    playClick();
    // This only starts the closing animation, so the quit hook in the branch below does not wait
    // for the dialog to close.
    dismiss();
    // A network error's quit button quits through its close callback once the dialog has closed;
    // quitting here as well would end the game twice.
    if (!closeCallback_) {
        runHook(GeneralDialogManager::quit);
    }
}
