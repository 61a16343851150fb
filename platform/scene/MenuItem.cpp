/*
 * Implements tappable items: a base that holds the callback and the enabled and selected flags,
 * and variants that show those flags with images, a zooming label or a set of options. A menu
 * calls selected() and unselected() as the finger moves, then unselected() followed by activate()
 * on a tap. The variants override these calls, update their look and lean on the base for the
 * flags and the callback. Options of a toggle are items themselves, and the toggle passes its
 * state on to them.
 */
#include "platform/scene/MenuItem.h"

#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Sprite.h"

namespace engine {

// MenuItem

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    return made(new MenuItem(), [&](MenuItem* m) { return m->initWithCallback(callback); });
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last other reference to this item.
    RefPtr<MenuItem> keep(this);
    // Calling through a local copy keeps the running function alive even if the callback changes
    // callback_.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The item's rectangle in its parent's space, without scale or rotation. A 100 by 40 item with a
// middle anchor at (200, 100) gives origin (150, 80).
Rect MenuItem::rect() const {
    const Size size = getContentSize();
    const Vec2 anchor = getAnchorPointInPoints();
    return Rect(getPosition().x - anchor.x, getPosition().y - anchor.y, size.width, size.height);
}

std::string MenuItem::describe() const {
    // Disabled wins over pressed when both flags are set.
    if (!enabled_) return "disabled";
    return selected_ ? "pressed" : "";
}

// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return made(new MenuItemSprite(),
                [&](MenuItemSprite* m) { return m->initWithNormalSprite(normal, selected, disabled, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (normal_) setContentSize(normal_->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The slot is a reference to one of the three image members, so the assignment changes the member
// itself. A null image just empties the slot. The slot must be updated before the visibility pass,
// which reads the members.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (image) {
        addChild(image, z);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Only the normal image sets the item's size, and with it the area a menu tests for touches;
    // the other two images leave it alone.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, 0); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, 0); }

// At most one image shows. A pressed item without a selected image, or a disabled one without a
// disabled image, falls back to the normal image. The two special cases cannot both hold, because
// one needs the item enabled and the other needs it disabled.
void MenuItemSprite::updateImagesVisibility() {
    const bool pressed = isEnabled() && isSelected() && selectedImage_;
    const bool greyed = !isEnabled() && disabled_;
    if (normal_) normal_->setVisible(!pressed && !greyed);
    if (selectedImage_) selectedImage_->setVisible(pressed);
    if (disabled_) disabled_->setVisible(greyed);
}

void MenuItemSprite::selected() {
    // The flag changes first because updateImagesVisibility() reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
    return create(normalFile, selectedFile, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    return made(new MenuItemImage(), [&](MenuItemImage* m) {
        Sprite* normal = Sprite::create(normalFile);
        // Only the normal image is required; a selected or disabled sprite that comes back null
        // leaves its slot empty.
        if (!normal) return false;
        Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
        Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
        return m->initWithNormalSprite(normal, selected, disabled, callback);
    });
}

void MenuItemImage::setNormalSpriteFrame(const std::string& frameName) {
    setNormalImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setSelectedSpriteFrame(const std::string& frameName) {
    setSelectedImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setDisabledSpriteFrame(const std::string& frameName) {
    setDisabledImage(Sprite::createWithSpriteFrameName(frameName));
}

// MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return made(new MenuItemLabel(), [&](MenuItemLabel* m) { return m->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!label || !initWithCallback(callback)) return false;
    originalScale_ = 1;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label_) removeChild(label_, true);
    label_ = label;
    // With a null label the item keeps its last content size.
    if (!label_) return;
    addChild(label_);
    label_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label_->setPosition(Vec2());
    setContentSize(label_->getContentSize());
    // Remembered so that enabling the item after a disable can bring this colour back.
    colorBackup_ = label_->getColor();
}

void MenuItemLabel::activate() {
    if (!isEnabled()) return;
    // A menu calls unselected() just before this, so the shrink it started is cut short and the
    // item is back at its normal scale when the callback runs.
    stopActionByTag(kZoomActionTag);
    setScale(originalScale_);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // While a zoom is running the current scale is only a passing value, so the normal scale is
    // read only when none is. Pressed again at 1.1 during a shrink back to 1, the item still grows
    // to 1.2, not to 1.32.
    if (Action* zoom = getActionByTag(kZoomActionTag)) {
        stopAction(zoom);
    } else {
        originalScale_ = getScale();
    }
    Action* grow = ScaleTo::create(0.1f, originalScale_ * 1.2f);
    grow->setTag(kZoomActionTag);
    runAction(grow);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    Action* shrink = ScaleTo::create(0.1f, originalScale_);
    shrink->setTag(kZoomActionTag);
    runAction(shrink);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Colours are swapped only on a real change, as a second disable would save the disabled
    // colour as the one to restore. The comparison needs the old flag, so the base call comes
    // last.
    if (isEnabled() != enabled && label_) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

// MenuItemToggle

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    return made(new MenuItemToggle(), [&](MenuItemToggle* m) {
        if (!m->initWithCallback(callback)) return false;
        for (MenuItem* item : items) {
            // The first null ends the list of options.
            if (!item) break;
            m->addSubItem(item);
        }
        m->setCascadeColorEnabled(true);
        m->setCascadeOpacityEnabled(true);
        m->setSelectedIndex(0);
        return true;
    });
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) { return createWithCallback(Callback(), {item}); }

MenuItemToggle::~MenuItemToggle() {
    // Gives back the reference addSubItem() took for each option.
    for (MenuItem* item : items_) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Only the shown option is a child, so this reference keeps the others alive while they are
    // off the tree.
    item->retain();
    items_.push_back(item);
    // The first option is shown at once, so a toggle with options has one on display.
    if (items_.size() == 1) setSelectedIndex(0);
}

// Swaps the shown option and takes over its size; an index past the end changes nothing.
void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= items_.size()) return;
    selectedIndex_ = index;
    // Removed without cleanup, because the option may be shown again later.
    if (shown_) removeChild(shown_, false);
    shown_ = items_[index];
    addChild(shown_);
    const Size size = shown_->getContentSize();
    setContentSize(size);
    // Centres an option that has a middle anchor: one of 80 by 40 goes to (40, 20).
    shown_->setPosition(Vec2(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < items_.size() ? items_[selectedIndex_] : nullptr;
}

void MenuItemToggle::activate() {
    if (!isEnabled() || items_.empty()) return;
    // Moves on before the callback runs, so the callback sees the new choice. With three options,
    // index 2 goes to (2 + 1) % 3 = 0. The empty check above also keeps the modulo from dividing
    // by zero.
    setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned int>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Passed on so that the shown option displays the press in its own way.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden options are updated too, so whichever is shown next matches the toggle.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

// Gives "option 1" alone, or with the base state added, as in "option 1 pressed".
std::string MenuItemToggle::describe() const {
    std::string text = "option " + std::to_string(selectedIndex_);
    const std::string state = MenuItem::describe();
    return state.empty() ? text : text + " " + state;
}

}  // namespace engine
