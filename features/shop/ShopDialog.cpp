/*
 * Builds the shop frame and joins the plane dialog's show and dismiss to the scale dialogs'
 * animations; the close handler plays a click and takes the same dismiss path.
 */
#include "features/shop/ShopDialog.h"

#include "core/audio/MusicPlayer.h"
#include "core/dialog/ScaleDialog.h"
#include "core/dialog/TopBarDialog.h"

ShopDialog* ShopDialog::create(engine::Node* parent, int zOrder) { return createDialog<ShopDialog>(parent, zOrder); }

bool ShopDialog::init() {
    if (!PlaneDialog::init()) return false;
    topbardialog::place(this);
    animationTime = 0.4f;
    topbardialog::addBackdrop(this, "shop_bg.png");
    topbardialog::addCloseButton(this, engine::Vec2(409.5f, 235));
    return true;
}

// A masked dialog with the scale dialogs' animations.
void ShopDialog::show() {
    // When this check refuses, neither the base show nor the pop-in runs, so the two stay paired.
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    ScaleDialog::popIn(this);
}

void ShopDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    ScaleDialog::popOut(this);
}

void ShopDialog::onClickCloseButton(engine::Ref*) {
    MusicPlayer::getInstance()->playEffect("click");
    dismiss();
}
