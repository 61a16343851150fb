#include "features/shop/ShopDialog.h"

#include "core/actions/BezierAction.h"
#include "core/audio/MusicPlayer.h"
#include "core/dialog/ScaleDialog.h"
#include "core/topbar/TopBarDialog.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"

ShopDialog* ShopDialog::create(engine::Node* parent, int zOrder) { return createDialog<ShopDialog>(parent, zOrder); }

bool ShopDialog::init() {
    if (!PlaneDialog::init()) return false;
    topbardialog::place(this);
    animationTime = 0.4f;
    topbardialog::addBackdrop(this, "shop_bg.png");
    topbardialog::addCloseButton(this, engine::Vec2(409.5f, 235));
    return true;
}

void ShopDialog::show() {
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    contentNode->stopAllActions();
    contentNode->setScale(0);
    contentNode->runAction(engine::Sequence::create(
        BezierAction::create(engine::ScaleTo::create(animationTime, 1), &ScaleDialog::showCurve),
        engine::CallFunc::create([this] { onShowActionFinished(); })));
}

void ShopDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    contentNode->stopAllActions();
    contentNode->runAction(engine::Sequence::create(
        BezierAction::create(engine::ScaleTo::create(animationTime * kDismissShare, 0), &ScaleDialog::dismissCurve),
        engine::CallFunc::create([this] { onDismissActionFinished(); })));
}

void ShopDialog::onClickCloseButton(engine::Ref*) {
    MusicPlayer::getInstance()->playEffect("click");
    dismiss();
}
