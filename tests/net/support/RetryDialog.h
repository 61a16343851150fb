#pragma once

#include <optional>

#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "platform/scene/MenuItem.h"

// The network-error dialog a failed request puts up, as the command tests read it.
namespace nettest {

inline GeneralDialog* retryDialog() {
    for (DialogDelegate* d : GeneralDialogManager::dialogs()) {
        auto* g = dynamic_cast<GeneralDialog*>(d);
        if (g != nullptr && g->getMode() == GeneralDialog::NETWORK_ERROR) return g;
    }
    return nullptr;
}

// The retry dialog's second button: none without a dialog, BUTTON_COUNT when it shows no second button.
inline std::optional<GeneralDialog::Button> secondButton() {
    GeneralDialog* dialog = retryDialog();
    if (dialog == nullptr) return std::nullopt;
    for (auto b : {GeneralDialog::CLOSE, GeneralDialog::RELOGIN, GeneralDialog::QUIT_BUTTON, GeneralDialog::TO_WORLD}) {
        if (dialog->getButton(b)->isVisible()) return b;
    }
    return GeneralDialog::BUTTON_COUNT;
}

}  // namespace nettest
