/*
 * Builds a menu item that looks like a closed box and has its contents attached but hidden. init
 * creates all the parts up front, so showMoney only has to swap the box's picture, start the
 * effects and reveal the text. The callback given to create is the item's tap handler; opening the
 * box is left to whoever calls showMoney.
 */
#include "bonus/blackmarket/BlackmarketBonusBox.h"

#include <new>

#include "core/actions/DelayCallFunc.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

BlackmarketBonusBox* BlackmarketBonusBox::create(std::function<void(engine::Ref*)> callback) {
    auto* box = new (std::nothrow) BlackmarketBonusBox();
    if (!box) return nullptr;
    return engine::made(box, [&](BlackmarketBonusBox* b) { return b->init(std::move(callback)); });
}

bool BlackmarketBonusBox::init(std::function<void(engine::Ref*)> callback) {
    box_ = engine::Sprite::createWithSpriteFrameName("bs_black_box_close.png");
    // The item takes its size from the box sprite, so the centre below can be worked out only
    // after this call.
    if (!box_ || !initWithNormalSprite(box_, nullptr, nullptr, callback)) return false;
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    const engine::Vec2 labelAt = centre - engine::Vec2(0, 30);
    money_ = engine::Sprite::createWithSpriteFrameName("bs_money.png");
    light_ = engine::Sprite::createWithSpriteFrameName("bs_light.png");
    labelBg_ = engine::Sprite::createWithSpriteFrameName("bs_label_bg.png");
    label_ = FontManager::createBonus15Num();
    // All parts are required, which lets showMoney use them without checks.
    if (!money_ || !light_ || !labelBg_ || !label_) return false;
    money_->setVisible(false);
    // Starts at nothing, so that the money can grow out of the box.
    money_->setScale(0);
    money_->setPosition(centre);
    addChild(money_, 5, "money");
    light_->setVisible(false);
    light_->setOpacity(0);
    light_->setPosition(centre + engine::Vec2(0, 30));
    addChild(light_, 10, "light");
    labelBg_->setVisible(false);
    labelBg_->setPosition(labelAt);
    addChild(labelBg_, 20, "labelBg");
    label_->setVisible(false);
    label_->setString("");
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(labelAt);
    addChild(label_, 30, "value");
    return true;
}

void BlackmarketBonusBox::showMoney(bool isClock, const std::string& text) {
    open_ = true;
    label_->setString(text);
    Utils::CheckWordWidth(label_, 130, 0.4f);
    box_->setSpriteFrame("bs_black_box_open.png");
    // A clock opens the box with its text alone, without money or light.
    if (!isClock) {
        money_->setVisible(true);
        // The easing carries the money slightly past full size before it settles.
        money_->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(1.0f, 1.0f)));
        light_->setVisible(true);
        // The light glows up from zero once, then swings between full and half opacity, one second
        // for each round.
        light_->runAction(engine::RepeatForever::create(engine::EaseSineInOut::create(
            engine::Sequence::create(engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 128)))));
    }
    engine::Sprite* labelBg = labelBg_;
    TextSprite* label = label_;
    // The text waits one second, the time the money needs to grow, and a clock's text waits as
    // long.
    runAction(DelayCallFunc::create(1.0f, [labelBg, label] {
        labelBg->setVisible(true);
        label->setVisible(true);
    }));
}
