/*
 * Builds the dialog's frame once the base set-up has succeeded: its placement, then the backdrop,
 * then the close button over it.
 */
#include "features/settings/SettingDialog.h"

#include "core/dialog/TopBarDialog.h"

SettingDialog* SettingDialog::create(engine::Node* parent, int zOrder) {
    return createDialog<SettingDialog>(parent, zOrder);
}

bool SettingDialog::init() {
    if (!ScaleDialog::init()) return false;
    topbardialog::place(this);
    topbardialog::addBackdrop(this, "settings_general_back.png");
    topbardialog::addCloseButton(this, engine::Vec2(400, 250));
    return true;
}
