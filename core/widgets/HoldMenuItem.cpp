/*
 * A press starts a one-shot timer in selected(), and unselected() cancels it on release. If the
 * timer runs out first, held is set, and activate() then makes no click.
 */
#include "core/widgets/HoldMenuItem.h"

#include "platform/base/Macros.h"
#include "platform/base/RefPtr.h"

HoldMenuItem* HoldMenuItem::create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                   const Callback& click, const HoldCallback& hold) {
    auto* item = new HoldMenuItem();
    if (!item->initWithNormalSprite(normal, selected, disabled, click)) {
        delete item;
        return nullptr;
    }
    item->setHoldCallback(hold);
    item->autorelease();
    return item;
}

void HoldMenuItem::selected() {
    held = false;
    MenuItemSprite::selected();
    scheduleOnce(schedule_selector(HoldMenuItem::activeHoldCallback), kHoldTime);
}

void HoldMenuItem::activeHoldCallback(float) {
    // A button disabled during the press leaves held false and fires nothing.
    if (!isEnabled()) return;
    held = true;
    if (!holdCallback) return;
    // The callback may drop the last reference to the button or replace holdCallback, so a
    // reference and a copy keep both alive until the call returns.
    engine::RefPtr<HoldMenuItem> keep(this);
    HoldCallback callback = holdCallback;
    callback(this);
}

void HoldMenuItem::unselected() {
    unschedule(schedule_selector(HoldMenuItem::activeHoldCallback));
    MenuItemSprite::unselected();
    updateImagesVisibility();
}

// The menu activates after unselecting, so a press that reached the hold time is already held here.
void HoldMenuItem::activate() {
    if (isEnabled() && !held) MenuItem::activate();
}
