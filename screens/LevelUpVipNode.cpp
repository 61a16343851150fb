/*
 * Builds a badge from a background, an icon and a percentage text, and refills it on request. init
 * makes the children once; reset then swaps the icon's frame and the text in place, so one badge
 * can show one level after another.
 */
#include "screens/LevelUpVipNode.h"

#include <cstdio>

#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

LevelUpVipNode* LevelUpVipNode::create() { return engine::made(new LevelUpVipNode()); }

bool LevelUpVipNode::init() {
    if (!engine::Node::init()) return false;
    if (auto* background = engine::Sprite::createWithSpriteFrameName("vip_onlinebonus_bg.png")) {
        background->setScale(0.58f);
        addChild(background);
    }
    icon = engine::Sprite::createWithSpriteFrameName("vip_icon_0.png");
    if (icon) {
        icon->setName("icon");
        icon->setPosition(engine::Vec2(0, 20));
        addChild(icon, 1);
    }
    percentText = FontManager::createVipAddNum();
    // reset uses the text without a check, so init fails when it cannot be made; a missing icon is
    // tolerated in both.
    if (!percentText) return false;
    percentText->setName("percent");
    percentText->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    percentText->setPosition(engine::Vec2(-2, -10));
    addChild(percentText, 1);
    return true;
}

void LevelUpVipNode::reset(int vipLevel, int percent) {
    // A level outside 0 to 6 falls back to icon 0: 7 and -1 both pick "vip_icon_0.png".
    const int shown = vipLevel >= 0 && vipLevel <= kHighestIcon ? vipLevel : 0;
    char text[32];
    if (icon) {
        std::snprintf(text, sizeof text, "vip_icon_%d.png", shown);
        icon->setSpriteFrame(text);
    }
    std::snprintf(text, sizeof text, "+%d%%", percent);
    percentText->setString(text);
    Utils::CheckWordWidth(percentText, kTextWidth, 1.0f);
}
