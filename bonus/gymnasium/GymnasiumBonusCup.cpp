/*
 * Draws one cup as a stack of five layers and switches it from covered to open. createBg builds
 * all the layers up front with the plate and the number hidden; show then uncovers the cup and
 * sets its text and level, and showWater alone moves the level while the cup pours.
 */
#include "bonus/gymnasium/GymnasiumBonusCup.h"

#include <new>
#include <string>

#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"

GymnasiumBonusCup* GymnasiumBonusCup::create() {
    auto* cup = new (std::nothrow) GymnasiumBonusCup();
    return cup ? engine::made(cup) : nullptr;
}

bool GymnasiumBonusCup::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Size(157, 136));
    return createBg();
}

bool GymnasiumBonusCup::createBg() {
    body_ = engine::Sprite::createWithSpriteFrameName("cup1.png");
    engine::Sprite* water = engine::Sprite::createWithSpriteFrameName("cup_liquid.png");
    liquid_ = water ? engine::ProgressTimer::create(water) : nullptr;
    plate_ = engine::Sprite::createWithSpriteFrameName("numberBg.png");
    label_ = FontManager::createBonus5Num();
    cover_ = engine::Sprite::createWithSpriteFrameName("cup0.png");
    // One missing part fails the whole cup, which is why show and showWater use these pointers
    // without a test.
    if (!body_ || !liquid_ || !plate_ || !label_ || !cover_) return false;
    addChild(body_, 0, "body");
    // A vertical bar that fills from the bottom.
    liquid_->setType(engine::ProgressTimer::Type::BAR);
    liquid_->setMidpoint(engine::Vec2(0.5f, 0));
    liquid_->setBarChangeRate(engine::Vec2(0, 1));
    liquid_->setPercentage(0);
    liquid_->setPosition(engine::Vec2(-18.5f, -11.5f));
    addChild(liquid_, 1, "liquid");
    plate_->setPosition(engine::Vec2(-15, 0));
    plate_->setVisible(false);
    addChild(plate_, 2, "plate");
    label_->setString("");
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(engine::Vec2(-15, -3));
    label_->setVisible(false);
    addChild(label_, 3, "value");
    addChild(cover_, 4, "cover");
    return true;
}

// The capacity only sets the level: 150 of 300 reads "150" and fills half the cup, and a capacity
// of 0 leaves it empty instead of dividing. A negative amount is widened before the sign flips, so
// -3 reads "x3" and even the lowest int has a positive form.
void GymnasiumBonusCup::show(int amount, int capacity) {
    cover_->setVisible(false);
    plate_->setVisible(true);
    label_->setVisible(true);
    label_->setString(amount < 0 ? "x" + std::to_string(-static_cast<long long>(amount)) : std::to_string(amount));
    Utils::CheckWordWidth(label_, 90, 1.0f);
    showWater(capacity != 0 ? static_cast<float>(static_cast<double>(amount) / capacity * 100.0) : 0.0f);
}

void GymnasiumBonusCup::showWater(float percent) { liquid_->setPercentage(percent); }
