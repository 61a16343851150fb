/*
 * Runs the result dialog that ends a bonus round, with one row of the look table deciding its art,
 * label, position and tap behaviour. init() builds the art and the label and hides the label's
 * type behind setString_, so later code changes the text through setText(). setView() has to
 * supply the callback before showMsg() runs, because close() does nothing without it. showMsg()
 * starts a count and a timer side by side, and a tap or the timer leads to close().
 */
#include "bonus/BonusOver.h"

#include <cstring>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/log/logx.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

// Compares the text, not the pointers; an unknown name gets row 0 instead of a failure. The rows
// live as long as the program, so a dialog can keep the reference.
const BonusOverLook& bonusOverLook(const char* name) {
    for (const BonusOverLook& look : kBonusOverLooks) {
        if (std::strcmp(look.name, name) == 0) return look;
    }
    return kBonusOverLooks[0];
}

BonusOver::~BonusOver() {
    if (skeleton_) skeleton_->release();
}

bool BonusOver::init() {
    if (!ScaleDialog::init()) return false;
    setName(look_.name);
    // Art first, then the label, both in the content node.
    switch (look_.art) {
        case BonusOverLook::Art::Skeleton: {
            const std::string base = look_.artFile;
            skeleton_ = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
            if (skeleton_) {
                skeleton_->retain();
                contentNode->addChild(skeleton_);
            }
            break;
        }
        case BonusOverLook::Art::Frame:
            if (auto* art = engine::Sprite::createWithSpriteFrameName(look_.artFile)) contentNode->addChild(art, -10);
            break;
        case BonusOverLook::Art::Image:
            if (auto* art = engine::Sprite::create(look_.artFile)) contentNode->addChild(art);
            break;
    }
    // label_ is a plain Node without a text setter, so each branch stores one that captured the
    // concrete pointer.
    if (look_.bitmapFont) {
        engine::Label* label = engine::Label::createWithBMFont(Constant::labelFontHuge, "");
        label_ = label;
        if (label) setString_ = [label](const std::string& text) { label->setString(text); };
    } else {
        TextSprite* label = FontManager::create(look_.counter);
        label_ = label;
        if (label) setString_ = [label](const std::string& text) { label->setString(text); };
    }
    if (!label_) return false;
    label_->setName("value");
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(engine::Vec2(look_.x, look_.y));
    label_->setScale(look_.labelScale);
    contentNode->addChild(label_);
    return true;
}

void BonusOver::setText(const std::string& text) {
    text_ = text;
    if (setString_) setString_(text);
    if (look_.width > 0) Utils::CheckWordWidth(label_, look_.width, 1.0f);
}

void BonusOver::close() {
    if (close_) close_();
}

void BonusOver::showMsg(int value) {
    if (!checkNeedShow()) return;
    value_ = value;
    MusicPlayer::getInstance()->playEffect("bonus_win");
    if (skeleton_ && look_.win != BonusOverLook::Win::None) {
        skeleton_->setAnimation(0, "animation", look_.win == BonusOverLook::Win::Loops);
    }
    if (engine::EventListenerTouchOneByOne* listener = getTouchListener()) {
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            // Stopping the actions also cancels the timer, so close() is not run a second time.
            // Where the row keeps them running, a repeated close() ends in returnGame(), which
            // ignores later calls.
            if (!look_.tapKeepsActions) stopAllActions();
            unregisterListener();
            setText(Utils::formatNumber(value_));
            close();
        };
    }
    // The count ends on the value, also on a value of 0, whose count has no step.
    runAction(DynamicNumber<int>::create(kCountTime, 0, value, [this](int step) { setText(Utils::formatNumber(step)); },
                                         [this] { setText(Utils::formatNumber(value_)); }));
    // Both actions start together: a win of 500 is reached at 1 s and stays up until 3 s.
    runAction(DelayCallFunc::create(kCloseTime, [this] {
        unregisterListener();
        close();
    }));
    ScaleDialog::show();
}
