/*
 * Builds the shared pop-up dialogs and holds one reference to each until it closes. The show
 * functions create and fill a dialog, then hand it to keep, which lists it and puts it on the
 * registered parent. An award or success dialog comes back through closed at its end, which runs
 * its callback and takes it off the list. Rewards change the balances in UserData directly, while
 * flights and navigation go through hooks that other modules install.
 */
#include "core/dialog/generic/GeneralDialogManager.h"

#include "core/data/UserData.h"
#include "core/dialog/generic/AwardDialog.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/SuccessDialog.h"

#include <algorithm>

engine::Node* GeneralDialogManager::_parent = nullptr;
std::list<DialogDelegate*> GeneralDialogManager::_dialogList;
GeneralDialogManager::Action GeneralDialogManager::reLogin;
GeneralDialogManager::Action GeneralDialogManager::quit;
GeneralDialogManager::Action GeneralDialogManager::backToWorld;
GeneralDialogManager::Fly GeneralDialogManager::collectingGold;
GeneralDialogManager::Fly GeneralDialogManager::collectingDiamond;

namespace {

constexpr int kZOrder = 999;
const char* const kQuitText = "Are you sure you want to quit?";

// The dialog is made without a parent, because keep attaches it once it is filled. A failed
// creation gives null, and the callers then list nothing.
GeneralDialog* makeGeneral(const std::string& text, int mode, GeneralDialogManager::Callback ok,
                           GeneralDialogManager::Callback close) {
    GeneralDialog* dialog = GeneralDialog::create(nullptr, kZOrder);
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->setRetryButton(std::move(ok));
    dialog->setCloseButton(std::move(close));
    dialog->setText(text);
    dialog->setMode(mode);
    return dialog;
}

}  // namespace

void GeneralDialogManager::setParent(engine::Node* parent) { _parent = parent; }

void GeneralDialogManager::updateDialog() {
    std::list<DialogDelegate*> dropped;
    // The list is emptied by the swap before the first release, so code that runs while a dialog
    // is destroyed finds no pointer to a released dialog in it.
    dropped.swap(_dialogList);
    for (DialogDelegate* dialog : dropped) {
        dialog->release();
    }
}

void GeneralDialogManager::resetAll() { updateDialog(); }

void GeneralDialogManager::payGold(int coins, const engine::Vec2& from) {
    // The balance grows even when no fly hook is installed: with 100 gold, a payment of 50 gives
    // 150 at once. The hook gets only the starting point, not the amount.
    UserData::gold += coins;
    if (collectingGold) collectingGold(from);
}

void GeneralDialogManager::payDiamond(int chips, const engine::Vec2& from) {
    UserData::diamond += chips;
    if (collectingDiamond) collectingDiamond(from);
}

void GeneralDialogManager::closed(DialogDelegate* dialog, const Callback& close) {
    // The callback runs first, while the list's reference still keeps a listed dialog alive.
    if (close) close(dialog);
    deleteDialog(dialog);
}

void GeneralDialogManager::deleteDialog(DialogDelegate* dialog) {
    auto it = std::find(_dialogList.begin(), _dialogList.end(), dialog);
    // A dialog already dropped by updateDialog may still finish closing and arrive here. It is no
    // longer listed, so it must not be released a second time.
    if (it == _dialogList.end()) {
        return;
    }
    _dialogList.erase(it);
    dialog->release();
}

void GeneralDialogManager::keep(DialogDelegate* dialog) {
    // This reference belongs to the list and is given up in deleteDialog or updateDialog.
    dialog->retain();
    _dialogList.push_back(dialog);
    // Without a registered parent the dialog is listed but not shown.
    if (_parent != nullptr) {
        dialog->setParentAndzOrder(_parent, kZOrder);
        dialog->show();
    }
}

void GeneralDialogManager::showMessage(const std::string& text, Callback ok, Callback close) {
    if (GeneralDialog* dialog = makeGeneral(text, GeneralDialog::MESSAGE, std::move(ok), std::move(close))) {
        keep(dialog);
    }
}

void GeneralDialogManager::showConfirm(const std::string& text, Callback ok, Callback close) {
    if (GeneralDialog* dialog = makeGeneral(text, GeneralDialog::CONFIRM, std::move(ok), std::move(close))) {
        keep(dialog);
    }
}

void GeneralDialogManager::showQuit() {
    if (GeneralDialog* dialog = makeGeneral(kQuitText, GeneralDialog::QUIT, nullptr, nullptr)) {
        keep(dialog);
    }
}

void GeneralDialogManager::showRetry(const std::string& text, Callback retry, int type) {
    GeneralDialog* dialog = GeneralDialog::create(nullptr, kZOrder);
    if (dialog == nullptr) {
        return;
    }
    dialog->setRetryButton(std::move(retry));
    // This one call takes the place of setText and setMode, and type selects the second button.
    dialog->setNetworkError(text, type);
    keep(dialog);
}

AwardDialog* GeneralDialogManager::showAward(const std::string& text, int coins, int chips) {
    AwardDialog* dialog = AwardDialog::create(_parent, kZOrder);
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->set(text, coins, chips);
    keep(dialog);
    return dialog;
}

SuccessDialog* GeneralDialogManager::showSuccess(const std::string& text, int coins, int chips, int vipPoints,
                                                 Callback callback) {
    SuccessDialog* dialog = SuccessDialog::create(_parent, kZOrder);
    if (dialog == nullptr) {
        return nullptr;
    }
    dialog->set(text, coins, chips, vipPoints);
    dialog->setCallbacks(std::move(callback));
    keep(dialog);
    return dialog;
}

bool GeneralDialogManager::isQuitDialogShow() {
    return std::any_of(_dialogList.begin(), _dialogList.end(), [](DialogDelegate* dialog) {
        // Message, confirm and quit boxes share one class, so the cast alone is not enough and the
        // mode decides. A quit box that is listed but not shown does not count.
        auto* general = dynamic_cast<GeneralDialog*>(dialog);
        return general != nullptr && general->getMode() == GeneralDialog::QUIT && general->isShown();
    });
}

void GeneralDialogManager::closeQuitDialog() {
    // Dismissing may end a dialog's life and change the list: work on a copy.
    const std::list<DialogDelegate*> listed = _dialogList;
    for (DialogDelegate* dialog : listed) {
        auto* general = dynamic_cast<GeneralDialog*>(dialog);
        if (general != nullptr && general->getMode() == GeneralDialog::QUIT && general->isShown()) {
            general->dismiss();
        }
    }
}
