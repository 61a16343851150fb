/*
 * Keeps one waiting dialog for the process and moves it to whichever scene is running. time_out
 * drives it: a show reparents the dialog through sync_init_ and starts an endless rotation, and a
 * hide stops the rotation and dismisses it. The spinning_ flag gates both directions, and cleanup
 * clears it so that a later show is not skipped.
 */
#include "net/ErrorDialog.h"

#include "core/utils/StaticAutoRelease.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

ErrorDialog* ErrorDialog::_sharedInstance = nullptr;

namespace {
constexpr int kSpinnerZOrder = 10;
// The rotation action lasts one second, so a full turn takes 360 / 240 = 1.5 seconds.
constexpr float kDegreesPerSecond = -240.0f;
}  // namespace

ErrorDialog::ErrorDialog() { StaticAutoRelease::Regist("ErrorDialog", &ErrorDialog::destroyInstance); }

ErrorDialog::~ErrorDialog() = default;

ErrorDialog* ErrorDialog::getInstance() {
    if (_sharedInstance == nullptr) {
        auto* dialog = new ErrorDialog();
        if (!dialog->init()) {
            // A dialog that fails to build is never stored, so the next call tries again.
            dialog->release();
            return nullptr;
        }
        _sharedInstance = dialog;
    }
    return _sharedInstance;
}

void ErrorDialog::destroyInstance() {
    if (_sharedInstance != nullptr) {
        ErrorDialog* dialog = _sharedInstance;
        // Cleared before the dialog is detached, so nothing called during the teardown can fetch
        // the instance being released.
        _sharedInstance = nullptr;
        dialog->resetParentAndzOrder();
        dialog->release();
    }
}

bool ErrorDialog::init() {
    if (!ScaleDialog::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    setMaskEnabled(true);
    spinner_ = engine::Sprite::create("ui_timeout.png");
    if (spinner_ == nullptr) {
        return false;
    }
    getContentNode()->addChild(spinner_, kSpinnerZOrder);
    return true;
}

void ErrorDialog::cleanup() {
    ScaleDialog::cleanup();
    spinning_ = false;
}

void ErrorDialog::sync_init_() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (getParent() != running) {
        // Whatever the old scene left behind (flags, touch listener) goes before the move.
        resetParentAndzOrder();
        setParentAndzOrder(running, Z_ORDER);
    }
}

void ErrorDialog::time_out(bool show) {
    if (show && !spinning_) {
        sync_init_();
        this->show();
        // Set after the move, because a cleanup run while changing parents would clear it again.
        spinning_ = true;
        spinner_->setVisible(true);
        spinner_->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, kDegreesPerSecond)));
    } else if (!show && spinning_) {
        spinning_ = false;
        spinner_->setVisible(false);
        spinner_->stopAllActions();
        dismiss();
    }
}
