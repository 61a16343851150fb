/*
 * Shows an icon and a count as one centred pair: init() builds the two parts, and setCount()
 * changes the text and places both again.
 */
#include "bonus/supermarket/ScissorCountNode.h"

#include <new>

#include "bonus/kit/BonusScript.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

ScissorCountNode* ScissorCountNode::create() {
    auto* node = new (std::nothrow) ScissorCountNode();
    return node ? engine::made(node) : nullptr;
}

ScissorCountNode::~ScissorCountNode() {
    if (icon_) icon_->release();
    if (label_) label_->release();
}

bool ScissorCountNode::init() {
    if (!Node::init()) return false;
    setName("ScissorCountNode");
    icon_ = engine::Sprite::createWithSpriteFrameName("scissors.png");
    label_ = FontManager::createBonus13Num();
    if (!icon_ || !label_) return false;
    icon_->retain();
    label_->retain();
    // The icon hangs by its right edge and the label by its left, so giving both the same x makes
    // them touch.
    icon_->setAnchorPoint(engine::Vec2(1, 0.5f));
    label_->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(icon_);
    addChild(label_);
    return true;
}

void ScissorCountNode::setCount(int n) {
    if (!icon_ || !label_) return;
    // The text comes first, since the shift below depends on the label's new width.
    label_->setString(bonustext::times(n));
    // The icon ends where the label begins: both shift so the pair sits centred on the node.
    const float x = (icon_->getContentSize().width - label_->getContentSize().width) / 2;
    // With an icon 60 wide and a label 40 wide, x is 10: the icon spans -50 to 10 and the label 10
    // to 50.
    icon_->setPositionX(x);
    label_->setPositionX(x);
}
