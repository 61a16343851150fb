/*
 * Puts a mission page into a scaling dialog and decides when it may close. `init` routes taps
 * outside the dialog and the page's close and OK buttons to `dismiss(false)`, which does nothing
 * while the dialog is not closable. `show` sets that flag and the callback anew each time, then
 * fills the page before the dialog opens.
 */
#include "core/mission/MissionDialog2.h"

#include <utility>

#include "core/audio/MusicPlayer.h"
#include "core/mission/MissionPage.h"
#include "net/NetworkData.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"

MissionDialog2* MissionDialog2::create(engine::Node* parent, int zOrder) {
    return createDialog<MissionDialog2>(parent, zOrder);
}

bool MissionDialog2::init() {
    if (!ScaleDialog::init()) return false;
    setName("missionDialog");
    getTouchListener()->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        if (!getRect().containsPoint(at)) dismiss(false);
    };
    page = MissionPage::create();
    if (!page) return false;
    page->inGameDialog = true;
    auto closeByButton = [this](engine::Ref*) {
        MusicPlayer::getInstance()->playEffect("click");
        dismiss(false);
    };
    page->setCloseCallBack(closeByButton);
    page->setOKCallBack(closeByButton);
    contentNode->addChild(page, 10);
    setContentSize(page->getContentSize());
    return true;
}

bool MissionDialog2::show(bool closableNow, ClosedCallback closed, bool animate) {
    if (!checkNeedShow()) return false;
    closable = closableNow;
    onClosed = std::move(closed);
    if (NetworkData::missionInfo) page->updateAll(NetworkData::missionInfo->currentNode);
    // Must follow `updateAll`, because it reads the button mode chosen there.
    page->showAddition(animate);
    ScaleDialog::show();
    return true;
}

void MissionDialog2::dismiss(bool force) {
    if (!checkNeedDismiss()) return;
    // The flag stays true until the next `show` sets it again.
    if (force) closable = true;
    if (!closable) return;
    ScaleDialog::dismiss();
    if (onClosed) onClosed();
}
