/*
 * Shows one balloon and the ways it can be opened. createBg stacks the picture over a hidden value
 * and icon, with a crosshair on top, and the view and train then call one of the show methods with
 * a script value. A tap or shot pops the picture at once, while fadeNum lets a leftover balloon
 * fade. The pop and siren skeletons are lent by the view and move from balloon to balloon.
 * showRefresh and showLastClown also drive the game on, by delayed calls to the view's refresh and
 * gameOver.
 */
#include "bonus/circus/CircusBonusBalloon.h"

#include <new>

#include "bonus/circus/CircusBonusView.h"
#include "core/actions/DelayCallFunc.h"
#include "core/audio/MusicPlayer.h"
#include "core/log/logx.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr float kValueWidth = 80;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrey(128, 128, 128);

}  // namespace

CircusBonusBalloon* CircusBonusBalloon::create() {
    auto* balloon = new (std::nothrow) CircusBonusBalloon();
    return balloon ? engine::made(balloon) : nullptr;
}

// Returns false if any part is missing, and the train then leaves the balloon out. The z orders
// set the layers: value and icon at 10, siren at 11, pop at 12, picture at 15 and crosshair at 20.
bool CircusBonusBalloon::createBg(int colour) {
    colour_ = colour;
    balloon_ = engine::Sprite::createWithSpriteFrameName(colour == 0 ? "bs_ball_pink.png" : "bs_ball_green.png");
    if (!balloon_) return false;
    const engine::Size size = balloon_->getContentSize();
    // The node takes the picture's size, and the other parts are placed from its middle.
    setContentSize(size);
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    balloon_->setPosition(middle);
    addChild(balloon_, 15, "balloon");

    label_ = FontManager::createBonus0Num();
    if (label_) {
        label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label_->setPosition(middle);
        label_->setVisible(false);
        addChild(label_, 10, "value");
    }
    icon_ = engine::Sprite::create("game/00SRC/bonus/bonus.png");
    if (icon_) {
        icon_->setPosition(middle);
        icon_->setVisible(false);
        addChild(icon_, 10, "icon");
    }
    cross_ = engine::Sprite::createWithSpriteFrameName("bs_cross_1.png");
    if (cross_) {
        cross_->setPosition(middle + engine::Vec2(-3, 11));
        cross_->setVisible(false);
        addChild(cross_, 20, "cross");
    }
    return label_ && icon_ && cross_;
}

void CircusBonusBalloon::setPopAnimation(engine::SkeletonAnimation* animation) {
    if (!animation) return;
    // The skeleton may still hang on a balloon of the previous train, and a node must leave its
    // old parent before it gets a new one. The view retains it, so removal does not free it;
    // passing false leaves its actions and callbacks in place.
    if (animation->getParent()) animation->removeFromParentAndCleanup(false);
    pop_ = animation;
    pop_->setVisible(false);
    addChild(pop_, 12);
}

// Judged by the picture's visibility alone: true at once after a pop, but after fadeNum only when
// the one-second fade has ended.
bool CircusBonusBalloon::isShowed() const { return balloon_ && !balloon_->isVisible(); }

void CircusBonusBalloon::showValue(int value) {
    if (!label_) return;
    label_->setString(Utils::formatNumber(value));
    label_->setVisible(true);
    // Comes after setString so that the check sees the new number.
    Utils::CheckWordWidth(label_, kValueWidth, 1.0f);
}

void CircusBonusBalloon::showIcon(int value, bool grey) {
    if (!icon_) return;
    // One sprite serves all symbols, so each case sets both picture and flip; otherwise the
    // siren's mirroring would stay on the next symbol. An unknown value returns before the icon
    // becomes visible.
    switch (value) {
        case CircusBonusView::SHOOT_ALL:
            icon_->setSpriteFrame("bs_cross_3.png");
            icon_->setFlippedX(false);
            break;
        case CircusBonusView::SIREN:
            icon_->setSpriteFrame("bs_siren.png");
            icon_->setFlippedX(true);
            break;
        case CircusBonusView::CLOWN:
            icon_->setSpriteFrame("bs_clown.png");
            icon_->setFlippedX(false);
            if (grey) icon_->setColor(kGrey);
            break;
        default: return;
    }
    icon_->setVisible(true);
}

void CircusBonusBalloon::pop() {
    if (pop_) {
        pop_->setVisible(true);
        pop_->setAnimation(0, "animation", false);
    }
    // Hiding the picture is what makes isShowed true, so shootAllLeft and hideAllLeft pass over
    // this balloon from now on.
    if (balloon_) balloon_->setVisible(false);
    if (cross_ && cross_->isVisible()) cross_->runAction(engine::FadeOut::create(0.15f));
}

void CircusBonusBalloon::playSiren() {
    engine::SkeletonAnimation* siren = siren_;
    engine::Sprite* icon = icon_;
    // The still icon stays for a tenth of a second, then the animated siren takes its place. The
    // animation runs once, so it can reach the complete listener that showRefresh sets.
    runAction(DelayCallFunc::create(0.1f, [siren, icon] {
        if (siren) {
            siren->setVisible(true);
            siren->setAnimation(0, "animation", false);
        }
        MusicPlayer::getInstance()->playEffect("bonus_siren");
        if (icon) icon->setVisible(false);
    }));
}

// Opens the balloon with a pop. shot is true when a shoot-all opens it: a clown is then greyed and
// a siren plays its animation. A value of 0 counts as an amount and is shown.
void CircusBonusBalloon::showNum(int value, bool shot) {
    if (icon_) icon_->setColor(kWhite);
    if (value >= 0) {
        MusicPlayer::getInstance()->playEffect("bonus_ball");
        showValue(value);
    } else if (value == CircusBonusView::SHOOT_ALL) {
        showIcon(value, false);
    } else if (value == CircusBonusView::SIREN) {
        showIcon(value, false);
        if (shot && siren_) {
            if (siren_->getParent()) siren_->removeFromParentAndCleanup(false);
            siren_->setVisible(false);
            // A shot siren must not start the next round, since shootEnded schedules that itself;
            // a listener left from showRefresh would do it a second time.
            siren_->setCompleteListener(nullptr);
            addChild(siren_, 11);
            playSiren();
            upThisBalloon();
        }
    } else if (value == CircusBonusView::CLOWN) {
        MusicPlayer::getInstance()->playEffect("bonus_dead");
        showIcon(value, shot);
    } else {
        logx::debug("Circus Bonus Ballon Error num:%d", value);
    }
    pop();
}

// Reveals what a balloon held without sound or pop. Clowns are greyed, and the final Hide is
// needed because a faded sprite still counts as visible for isShowed.
void CircusBonusBalloon::fadeNum(int value) {
    if (icon_) icon_->setColor(kWhite);
    if (value >= 0) {
        showValue(value);
    } else if (value == CircusBonusView::SHOOT_ALL || value == CircusBonusView::SIREN ||
               value == CircusBonusView::CLOWN) {
        showIcon(value, true);
    } else {
        logx::debug("Circus Bonus Ballon Error num:%d", value);
    }
    if (balloon_) balloon_->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::Hide::create(), nullptr));
}

void CircusBonusBalloon::showGetall() {
    if (icon_) {
        icon_->setColor(kWhite);
        icon_->setSpriteFrame("bs_cross_3.png");
        // The icon grows from nothing to 1.2 times its size within 0.3 seconds, before the view
        // starts the shooting at 0.5.
        icon_->setScale(0);
        icon_->setVisible(true);
        icon_->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.2f)), nullptr));
    }
    if (pop_) {
        pop_->setVisible(true);
        pop_->setAnimation(0, "animation", false);
    }
    if (balloon_) balloon_->setVisible(false);
}

// Opens a tapped siren, which ends the round. The view's refresh follows one second after the
// siren animation completes.
void CircusBonusBalloon::showRefresh() {
    showIcon(CircusBonusView::SIREN, false);
    if (icon_) icon_->setColor(kWhite);
    if (siren_) {
        if (siren_->getParent()) siren_->removeFromParentAndCleanup(false);
        siren_->setVisible(false);
        CircusBonusView* view = view_;
        engine::SkeletonAnimation* siren = siren_;
        siren_->setCompleteListener([view, siren](engine::TrackEntry*) {
            siren->setCompleteListener(nullptr);
            if (view) view->runAction(DelayCallFunc::create(1.0f, [view] { view->refresh(); }));
        });
        addChild(siren_, 11);
        playSiren();
    } else if (view_) {
        // Without the animation the siren's pause is still kept.
        CircusBonusView* view = view_;
        view->runAction(DelayCallFunc::create(1.0f, [view] { view->refresh(); }));
    }
    pop();
    upThisBalloon();
}

// Opens the clown that ends the game. The enlarged copy has faded after 1.25 seconds and the
// leftovers, revealed from 1.0, after 2.0, so both are done when gameOver comes at 2.5.
void CircusBonusBalloon::showLastClown() {
    MusicPlayer::getInstance()->playEffect("bonus_dead_1");
    if (icon_) icon_->setColor(kWhite);
    showIcon(CircusBonusView::CLOWN, false);
    if (auto* ghost = engine::Sprite::createWithSpriteFrameName("bs_clown.png")) {
        ghost->setPosition(icon_ ? icon_->getPosition() : engine::Vec2());
        addChild(ghost, 11);
        ghost->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.25f),
            engine::Spawn::create(engine::ScaleTo::create(1.0f, 3.0f), engine::FadeOut::create(1.0f), nullptr),
            nullptr));
    }
    pop();
    CircusBonusView* view = view_;
    if (view) view->runAction(DelayCallFunc::create(2.5f, [view] { view->gameOver(); }));
}

void CircusBonusBalloon::aimed() {
    if (!cross_) return;
    // Opacity and scale are set back first, because pop fades the crosshair out and leaves it
    // transparent.
    cross_->setOpacity(255);
    cross_->setScale(0.01f);
    cross_->setVisible(true);
    cross_->runAction(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f), engine::RotateBy::create(0.2f, 120.0f), nullptr));
}

// The balloon sits inside a menu item, and it is the items that overlap, so the item is raised
// rather than the balloon. This keeps the siren in front of the neighbouring balloons.
void CircusBonusBalloon::upThisBalloon() {
    engine::Node* item = getParent();
    if (!item) return;
    if (engine::Node* menu = item->getParent()) {
        menu->reorderChild(item, 30);
    } else {
        item->setLocalZOrder(30);
    }
}
