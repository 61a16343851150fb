#pragma once

#include "core/dialog/ScaleDialog.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The message box family: message, confirm, network error (retry) and quit. The mode chooses the
// title picture and the buttons.
class GeneralDialog : public ScaleDialog {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    enum Mode { MESSAGE = 3, CONFIRM = 4, NETWORK_ERROR = 6, QUIT = 7 };
    // Second button of a network error.
    enum RetryType { RETRY_CLOSE = 0, RETRY_RELOGIN = 1, RETRY_QUIT = 2, RETRY_TO_WORLD = 3 };
    enum Button { CLOSE, OK, QUIT_BUTTON, RETRY, RELOGIN, TO_WORLD, BUTTON_COUNT };

    static constexpr int Z_ORDER = 999;

    static GeneralDialog* create(engine::Node* parent, int zOrder);
    ~GeneralDialog() override;

    bool init() override;
    // Only stores the pair; the dialog is never moved while attached.
    void setParentAndzOrder(engine::Node* parent, int zOrder) override;
    void resetParentAndzOrder() override;
    void show() override;
    void dismiss() override;
    void onShowActionFinished() override;
    void onDismissActionFinished() override;

    void setRetryButton(Callback callback);
    // Also runs at the end of the dismissal; an empty callback leaves that as it was.
    void setCloseButton(Callback callback);
    void setText(const std::string& text);
    void setMode(int mode);
    void setNetworkError(const std::string& text, int type);

    int getMode() const { return mode_; }
    const std::string& getText() const { return text_; }
    engine::MenuItemSprite* getButton(Button button) const { return buttons_[button]; }
    engine::Sprite* getTitle() const { return title_; }
    engine::Label* getLabel() const { return label_; }

    void onClickCloseButton(engine::Ref* sender);
    void onClickOkButton(engine::Ref* sender);
    void onClickQuitButton(engine::Ref* sender);

private:
    void checkLableHight();
    void placeButton(Button button, float x);

    int mode_ = 0;
    engine::Sprite* title_ = nullptr;
    engine::Label* label_ = nullptr;
    std::array<engine::MenuItemSprite*, BUTTON_COUNT> buttons_{};
    std::string text_;
    Callback okCallback_;
    Callback closeCallback_;
};
