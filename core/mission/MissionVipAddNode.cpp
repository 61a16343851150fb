/*
 * Shows a signed amount in a bitmap-font label on a small plate; init must have succeeded before
 * reset, which uses the label without checking it.
 */
#include "core/mission/MissionVipAddNode.h"

#include "core/data/Constant.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"

MissionVipAddNode* MissionVipAddNode::create() { return engine::made(new MissionVipAddNode()); }

bool MissionVipAddNode::init() {
    if (!engine::Node::init()) return false;
    background = engine::Sprite::createWithSpriteFrameName("vip_gold_bg.png");
    // The plate is optional and the node works without it, while a label that can't be made fails
    // init.
    if (background) addChild(background);
    label = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    if (!label) return false;
    label->setName("amount");
    label->setPosition(engine::Vec2(0, 2));
    label->setScale(kTextScale);
    addChild(label, 1);
    return true;
}

void MissionVipAddNode::reset(int amount) {
    label->setString("+" + Utils::formatNumber(amount));
    Utils::CheckWordWidth(label, kTextWidth, kTextScale);
}
