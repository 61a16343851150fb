/*
 * Follows one finger at a time over a list of items and activates the item it is lifted from. A
 * touch that begins on an item starts tracking, moves shift the selection, and an end or cancel
 * closes the gesture. Leaving the scene closes it too, without activating anything. The selected
 * item is a plain pointer, so removing that child has to clear it.
 */
#include "platform/scene/Menu.h"

#include "platform/base/Create.h"
#include "platform/base/RefPtr.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return made(new Menu(), [&](Menu* menu) { return menu->initWithArray(items); });
}

Menu::~Menu() {
    if (listener_) {
        // The listener was made with this menu as its target, so it is taken out of the dispatcher
        // before the menu goes away.
        getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    const Size win = getContentSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // The first null ends the list, so items after it are not added.
        if (!item) break;
        // Rising z puts later items in front of earlier ones.
        addChild(item, z++);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    listener_ = EventListenerTouchOneByOne::createSwallowing(this, &Menu::onTouchBegan, &Menu::onTouchMoved,
                                                             &Menu::onTouchEnded, &Menu::onTouchCancelled);
    listener_->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

bool Menu::takesTouches() const { return enabled_ && isVisibleOnScreen(); }

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Walking the children backwards finds the item in front first where several overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space its rectangle starts at (0, 0), wherever the item is placed.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is still tracked.
    if (tracking_ || !takesTouches()) return false;
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    // This is null when the finger is over no item; tracking goes on, so sliding back onto an item
    // selects it again.
    MenuItem* current = getItemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (!selectedItem_) return;
    // The item's callback may take the menu, or the item, off the screen.
    RefPtr<Menu> keepMenu(this);
    // The gesture is closed and the item held locally before activate(), so a callback that calls
    // back into the menu finds no selection left.
    RefPtr<MenuItem> item(selectedItem_);
    selectedItem_ = nullptr;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Tracking stays on, so the finger can still move to another item.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

// Stacks the children downwards in child order, centred on y = 0. Heights 40 and 60 with padding
// 10 give -10 + 50 + 70 = 110, so y starts at 55 and the centres land at 35 and -25. Starting from
// -padding cancels the gap counted after the last child. Placing by centre relies on the middle
// anchor that MenuItem sets.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

// The same layout from left to right: widths 100 and 50 with padding 10 give a total of 160, x
// starts at -80, and the centres land at -30 and 55.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

std::string Menu::describe() const { return enabled_ ? "" : "disabled"; }

}  // namespace engine
