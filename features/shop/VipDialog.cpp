/*
 * Keeps the shown VIP level in step with VipManager: it is read at each show and again on each
 * refresh event, through a listener held from init to the destructor.
 */
#include "features/shop/VipDialog.h"

#include "core/data/VipManager.h"
#include "core/dialog/TopBarDialog.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

VipDialog* VipDialog::create(engine::Node* parent, int zOrder) { return createDialog<VipDialog>(parent, zOrder); }

VipDialog::~VipDialog() {
    // Still null when init failed before creating the listener.
    if (!refreshListener) return;
    getEventDispatcher()->removeEventListener(refreshListener);
    refreshListener->release();
}

bool VipDialog::init() {
    if (!ScaleDialog::init()) return false;
    topbardialog::place(this);
    getContentNode()->setPositionY(-10);
    topbardialog::addBackdrop(this, "vip_bg.png");
    topbardialog::addCloseButton(this, engine::Vec2(430, 250));
    refreshListener = engine::EventListenerCustom::create(VipManager::refreshEvent, [this](engine::EventCustom*) {
        updateState();
    });
    // This reference keeps the pointer valid for the destructor, which first removes the listener
    // and then releases it.
    refreshListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(refreshListener, this);
    return true;
}

void VipDialog::show() {
    updateState();
    ScaleDialog::show();
}

void VipDialog::updateState() { shownLevel = VipManager::getInstance() ? VipManager::getInstance()->getVipLevel() : -1; }
