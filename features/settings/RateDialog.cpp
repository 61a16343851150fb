/*
 * Builds the framed dialog in init() and lets checkNeedShow() decide whether show() opens it.
 */
#include "features/settings/RateDialog.h"

#include "core/data/LocalData.h"
#include "core/dialog/TopBarDialog.h"

RateDialog* RateDialog::create(engine::Node* parent, int zOrder) { return createDialog<RateDialog>(parent, zOrder); }

bool RateDialog::init() {
    if (!ScaleDialog::init()) return false;
    topbardialog::place(this);
    topbardialog::addBackdrop(this, "rate_bg2.png");
    topbardialog::addCloseButton(this, engine::Vec2(309, 116));
    return true;
}

void RateDialog::show() {
    // Returning here also skips showRatedDay(), so a refused showing is not recorded.
    if (!checkNeedShow()) return;
    ScaleDialog::show();
    LocalData::getInstance().showRatedDay();
}
