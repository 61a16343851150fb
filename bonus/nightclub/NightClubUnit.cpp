/*
 * Builds one window from a clipped curtain, two dancers, a game-over picture and skeleton effects,
 * and moves them through a pick. A click locks the button, publishes the window's index and calls
 * the owner, which answers with setScore and showGirl, or with showGameOver. After a dancer, the
 * owner calls reset, which brings down a new curtain while the dancer and the amount fall out of
 * the window. girlShown_ carries the choice of dancer from showGirl to reset.
 */
#include "bonus/nightclub/NightClubUnit.h"

#include <new>
#include <string>

#include "bonus/nightclub/NightClubBonusView.h"
#include "core/audio/MusicPlayer.h"
#include "core/screen/GraphicsUtil.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr const char* kSheet = "game/04SRC/bonus/bonus.plist";
const engine::Vec2 kButtonAt(120, -18);
const engine::Vec2 kAmountAt(130, 185);

engine::SkeletonAnimation* skeleton(const std::string& base) {
    return engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
}

// MoveBy is relative, so a piece waiting at y 415 comes to rest at 6, and a second fall takes it
// on to -403.
engine::ActionInterval* drop(float seconds = NightClubUnit::kDropTime) {
    return engine::EaseCubicActionIn::create(engine::MoveBy::create(seconds, engine::Vec2(0, -NightClubUnit::kDrop)));
}

// A skeleton that waits hidden, not updated, until it plays once.
void playOnce(engine::SkeletonAnimation* animation) {
    if (!animation) return;
    animation->setVisible(true);
    // Clearing the tracks makes a repeated play start afresh; the false below means it does not
    // loop.
    animation->clearTracks();
    animation->scheduleUpdate();
    animation->setAnimation(0, "animation", false);
}

void putAway(engine::SkeletonAnimation* animation) {
    if (!animation) return;
    animation->setVisible(false);
    animation->unscheduleUpdate();
}

}  // namespace

NightClubUnit* NightClubUnit::create() {
    auto* unit = new (std::nothrow) NightClubUnit();
    return unit ? engine::made(unit) : nullptr;
}

float NightClubUnit::scoreScale(int amount) {
    float scale = 1.0f;
    for (int x = amount; x >= 100; x /= 10) scale -= 0.08f;
    return scale <= 0.5f ? 0.5f : scale;
}

bool NightClubUnit::init() {
    if (!Node::init()) return false;
    girlShown_ = 0;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    // The stencil is the visible area of clip_'s children. It is 410 high, so pieces waiting at
    // kAbove are out of sight.
    auto* stencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 264, 410);
    clip_ = stencil ? engine::ClippingNode::create(stencil) : nullptr;
    if (!clip_) return false;
    addChild(clip_, 0, "window");

    button_ = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("bonus_click_up.png"),
                                             engine::Sprite::createWithSpriteFrameName("bonus_click_down.png"),
                                             engine::Sprite::createWithSpriteFrameName("bonus_click_down.png"),
                                             [this](engine::Ref* sender) { click(sender); });
    buttonMenu_ = button_ ? engine::Menu::create(button_, nullptr) : nullptr;
    greyButton_ = GraphicsUtil::setGray(engine::Sprite::createWithSpriteFrameName("bonus_click_up.png"));
    if (!buttonMenu_ || !greyButton_) return false;
    button_->setName("button");
    button_->setPosition(engine::Vec2(0, 0));
    // The buttons hang on the unit and not on clip_, because y -18 lies below the clipped area.
    buttonMenu_->setPosition(kButtonAt);
    addChild(buttonMenu_, 100, "buttons");
    greyButton_->setPosition(kButtonAt);
    greyButton_->setVisible(false);
    addChild(greyButton_, 100, "greyButton");

    curtain_ = engine::Sprite::createWithSpriteFrameName("bonus_selected.png");
    girl0_ = engine::Sprite::createWithSpriteFrameName("bonus_girl_0.png");
    girl1_ = engine::Sprite::createWithSpriteFrameName("bonus_girl_1.png");
    gameOverPic_ = engine::Sprite::createWithSpriteFrameName("bonus_game_over.png");
    heart_ = skeleton("game/04SRC/bonus/girl_heart");
    over_ = skeleton("game/04SRC/bonus/over");
    amountLabel_ = FontManager::createBonus4Num();
    // The other methods use these pointers unchecked, so one missing piece makes init fail.
    if (!curtain_ || !girl0_ || !girl1_ || !gameOverPic_ || !heart_ || !over_ || !amountLabel_) return false;
    curtain_->setAnchorPoint(engine::Vec2(0, 0));
    curtain_->setPosition(engine::Vec2(0, 7));
    clip_->addChild(curtain_, 0, "curtain");
    // z rises from the dancers through the game-over picture and the effects to the amount, which
    // is drawn on top.
    int z = 1;
    for (auto [picture, name] : {std::pair{girl0_, "girl0"}, std::pair{girl1_, "girl1"}, std::pair{gameOverPic_, "gameOver"}}) {
        picture->setAnchorPoint(engine::Vec2(0, 0));
        picture->setPosition(engine::Vec2(0, kAbove));
        clip_->addChild(picture, z++, name);
    }
    heart_->setPosition(kAmountAt);
    over_->setPosition(engine::Vec2(125, 228.5f));
    putAway(heart_);
    putAway(over_);
    clip_->addChild(heart_, z++, "heart");
    clip_->addChild(over_, z++, "over");
    amountLabel_->setString("");
    amountLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    amountLabel_->setPosition(kAmountAt);
    // At scale 0 the label stays unseen until showGirl grows it.
    amountLabel_->setScale(0);
    clip_->addChild(amountLabel_, z, "amount");
    return true;
}

void NightClubUnit::setGrey(bool grey) {
    buttonMenu_->setVisible(!grey);
    greyButton_->setVisible(grey);
}

void NightClubUnit::click(engine::Ref* sender) {
    // Stays disabled until reset, so the window cannot be picked again during its reveal;
    // showGameOver does not enable it.
    button_->setEnabled(false);
    // Must be set before the callback, which reads it to find the picked window.
    NightClubBonusView::nithtClubUnitIndex = index_;
    curtain_->runAction(drop());
    if (clickCallback_) clickCallback_(sender);
}

void NightClubUnit::setScore(int amount) {
    amountScale_ = scoreScale(amount);
    amountLabel_->setString(Utils::formatNumber(amount));
}

void NightClubUnit::showGirl() {
    const double r = RandomUtil::nextReal();
    // The last reset sent the label down, perhaps still moving, so its actions are stopped before
    // its size and place are restored.
    amountLabel_->stopAllActions();
    amountLabel_->setScale(0);
    amountLabel_->setPosition(kAmountAt);
    // Scaling from 0 to 0 is a half-second wait that lasts as long as the dancer's fall; then the
    // amount pops up.
    amountLabel_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 0),
                                                     engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, amountScale_)),
                                                     nullptr));
    // One draw decides both dancer and sound: 0.3 gives girl0_ with the red sound, 0.7 gives
    // girl1_ with the blue one.
    const bool red = r < 0.5;
    girlShown_ = red ? 1 : 2;
    engine::Sprite* girl = red ? girl0_ : girl1_;
    const char* sound = red ? "bonus_girl_red" : "bonus_girl_blue";
    engine::SkeletonAnimation* heart = heart_;
    // A quick second pick of this window calls back a dancer still on her way out.
    girl->stopAllActions();
    girl->setPosition(engine::Vec2(0, kAbove));
    girl->runAction(engine::Sequence::create(
        engine::EaseExponentialIn::create(engine::MoveBy::create(kDropTime, engine::Vec2(0, -kDrop))),
        engine::CallFunc::create([heart, sound] {
            MusicPlayer::getInstance()->playEffect(sound);
            playOnce(heart);
        }),
        nullptr));
}

// Expects a showGirl before it: with girlShown_ at 0, the choice of dancer below would fall on
// girl1_.
void NightClubUnit::reset() {
    MusicPlayer::getInstance()->playEffect("bonus_click");
    button_->setEnabled(true);
    putAway(heart_);
    // The click left the curtain below the window, so it is put back on top to fall into place at
    // y 6.
    curtain_->setPosition(engine::Vec2(0, kAbove));
    curtain_->runAction(drop());
    amountLabel_->runAction(drop());
    (girlShown_ == 1 ? girl0_ : girl1_)->runAction(drop());
    girlShown_ = 0;
}

void NightClubUnit::showGameOver() {
    // The sound waits until the picture has landed, while the skeleton starts at once.
    gameOverPic_->runAction(engine::Sequence::create(
        drop(), engine::CallFunc::create([] { MusicPlayer::getInstance()->playEffect("bonus_game_over"); }), nullptr));
    playOnce(over_);
}
