/*
 * Shows one of two child pictures according to the enabled state and bounces the whole button's
 * scale on press and release. The image setters place the new child, remove the old one and end in
 * updateImagesVisibility(), so a swapped picture takes the right visibility at once. Both scale
 * changes go through scaleTo().
 */
#include "core/widgets/ScaleButton.h"

#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"

using engine::Node;

namespace {
constexpr float kPressTime = 0.15f;
constexpr float kPressedScale = 1.2f;
}  // namespace

ScaleButton* ScaleButton::create(Node* normal, const Callback& callback) { return create(normal, nullptr, callback); }

ScaleButton* ScaleButton::create(Node* normal, Node* disabled, const Callback& callback) {
    auto* button = new ScaleButton();
    if (!button->initWithNormalSprite(normal, disabled, callback)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ScaleButton::initWithNormalSprite(Node* normal, Node* disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setDisabledImage(disabled);
    if (normalImage) setContentSize(normalImage->getContentSize());
    // The pictures are children, so tint and opacity set on the button reach them only through
    // cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void ScaleButton::placeImage(Node* node) {
    const auto size = node->getContentSize();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centred at half its own size, an 80 by 40 picture sits at (40, 20) and fills the button's
    // area from the origin.
    node->setPosition(size.width / 2, size.height / 2);
    addChild(node, 0, kImageTag);
}

void ScaleButton::setNormalImage(Node* node) {
    // Setting the same node again must stop here, or it would be added a second time and then
    // removed as the old picture.
    if (node == normalImage) return;
    if (node) placeImage(node);
    if (normalImage) removeChild(normalImage, true);
    normalImage = node;
    if (normalImage) setContentSize(normalImage->getContentSize());
    updateImagesVisibility();
}

void ScaleButton::setDisabledImage(Node* node) {
    // The normal picture is already a child and cannot serve as the disabled one too.
    if (node == normalImage) return;
    if (node == disabledImage) return;
    if (node) placeImage(node);
    if (disabledImage) removeChild(disabledImage, true);
    disabledImage = node;
    updateImagesVisibility();
}

void ScaleButton::updateImagesVisibility() {
    // With no disabled picture the normal one stays visible, so a disabled button does not vanish.
    const bool showNormal = isEnabled() || !disabledImage;
    if (normalImage) normalImage->setVisible(showNormal);
    if (disabledImage) disabledImage->setVisible(!showNormal);
}

void ScaleButton::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// One scale animation at a time, so a quick release does not fight the press.
void ScaleButton::scaleTo(float scale) {
    stopActionByTag(kScaleActionTag);
    // The target is absolute, so repeated presses do not add up, and a release halfway shrinks
    // from the scale reached so far.
    auto* action = engine::EaseBounceOut::create(engine::ScaleTo::create(kPressTime, scale));
    action->setTag(kScaleActionTag);
    runAction(action);
}

void ScaleButton::selected() {
    MenuItem::selected();
    if (!normalImage) return;
    if (disabledImage) disabledImage->setVisible(false);
    setVisible(true);
    scaleTo(kPressedScale);
}

void ScaleButton::unselected() {
    MenuItem::unselected();
    if (!normalImage) return;
    setVisible(true);
    scaleTo(1.0f);
    if (disabledImage) disabledImage->setVisible(false);
}
