/*
 * Runs the life of a modal dialog: attaching it to its stored parent, fading the mask, blocking
 * touches and detaching it again. show and dismiss only start a phase; a subclass animates the
 * content and must call onShowActionFinished or onDismissActionFinished at the end, and the second
 * of these does the actual removal. The flags shown and dismissing carry the state: shown stays
 * true through the closing animation, and both together mean the dialog is closing and can still
 * be reopened.
 */
#include "core/dialog/PlaneDialog.h"

#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/LayerColor.h"

namespace {

// Ends everything the node and its children run: actions and scheduled callbacks.
void stopAllRecursively(engine::Node* node) {
    node->stopAllActions();
    node->unscheduleAllCallbacks();
    for (engine::Node* child : node->getChildren()) stopAllRecursively(child);
}

}  // namespace

PlaneDialog::~PlaneDialog() {
    // A dialog destroyed while shown must not leave its handler with the dispatcher.
    unregisterListener();
    if (touchListener != nullptr) touchListener->release();
}

bool PlaneDialog::init() {
    if (!engine::Node::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(engine::Vec2(win.width * 0.5f, win.height * 0.5f));

    contentNode = engine::Node::create();
    addChild(contentNode);

    mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), win.width, win.height);
    mask->setIgnoreAnchorPointForPosition(false);
    mask->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(mask, -100);

    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Swallow exactly while shown, the closing animation included.
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return shown; };
    // Held by the dialog itself so the same listener can be registered again at a later show; the
    // destructor gives this reference back.
    touchListener->retain();
    return true;
}

// A closing dialog may be shown again, an open one may not; without a stored parent there is
// nowhere to attach.
bool PlaneDialog::checkNeedShow() {
    if (shown && !dismissing) return false;
    return storedParent != nullptr;
}

bool PlaneDialog::checkNeedDismiss() { return shown && !dismissing && getParent() != nullptr; }

void PlaneDialog::show() {
    if (!checkNeedShow()) return;
    // The stop also drops the subclass's pending end-of-closing step, which would otherwise detach
    // the reopened dialog.
    if (dismissing) {
        // Still attached: cancel the closing animation instead of attaching again.
        stopAllRecursively(this);
        dismissing = false;
    } else {
        storedParent->addChild(this, storedZOrder);
    }
    shown = true;
    animating = true;
    // A dialog reopened while closing normally still has its listener registered, so the flag
    // prevents a second registration.
    if (touchListener != nullptr && !listenerRegistered) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touchListener, this);
        listenerRegistered = true;
    }
    if (maskEnabled) {
        mask->stopAllActions();
        mask->setOpacity(0);
        mask->runAction(engine::FadeTo::create(animationTime, static_cast<uint8_t>(maskOpacity)));
    }
}

void PlaneDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    dismissing = true;
    if (mask != nullptr && mask->isVisible()) {
        mask->stopAllActions();
        mask->runAction(engine::FadeTo::create(animationTime, 0));
    }
}

void PlaneDialog::onShowActionFinished() { animating = false; }

void PlaneDialog::onDismissActionFinished() {
    unregisterListener();
    shown = false;
    animating = false;
    dismissing = false;
    if (afterDismissCallback) afterDismissCallback(this);
    // Removal comes last because the parent may hold the last reference, after which no member may
    // be touched.
    removeFromParentAndCleanup(true);
}

void PlaneDialog::setParentAndzOrder(engine::Node* parent, int zOrder) {
    engine::Node* current = getParent();
    if (current != nullptr) {
        if (parent != nullptr && parent != current) {
            // Keep the dialog alive and its animations running across the move.
            retain();
            removeFromParentAndCleanup(false);
            parent->addChild(this, zOrder);
            release();
        } else if (getLocalZOrder() != zOrder) {
            setLocalZOrder(zOrder);
        }
    }
    // A dialog that is not attached yet just keeps both values for the next show.
    storedParent = parent;
    storedZOrder = zOrder;
}

void PlaneDialog::resetParentAndzOrder() {
    unregisterListener();
    removeFromParentAndCleanup(true);
    storedParent = nullptr;
    storedZOrder = 0;
    shown = false;
    dismissing = false;
}

void PlaneDialog::setReady(bool value) { ready = value; }

void PlaneDialog::setMaskEnabled(bool enabled) {
    maskEnabled = enabled;
    if (mask != nullptr) mask->setVisible(enabled);
}

// The position is taken as the centre, in the parent's coordinates: at (400, 300) with a size of
// 200 by 100, the rectangle starts at (300, 250).
engine::Rect PlaneDialog::getRect() const {
    const engine::Size size = getContentSize();
    const engine::Vec2 pos = getPosition();
    return engine::Rect(pos.x - size.width / 2, pos.y - size.height / 2, size.width, size.height);
}

void PlaneDialog::unregisterListener() {
    if (!listenerRegistered) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    listenerRegistered = false;
}
