/*
 * Shows a monster in two states: a looping skeleton before the hit, and a number in its place
 * afterwards. createBg has to succeed once after create, as it makes both children; show then
 * stops and fades the skeleton and reveals the label. The label's visibility is the only record of
 * a hit, and isShooted reads it.
 */
#include "bonus/arcade/ArcadeBonusMonster.h"

#include <climits>
#include <new>
#include <string>

#include "bonus/kit/BonusScript.h"
#include "core/audio/MusicPlayer.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr const char* kNames[ArcadeBonusMonster::kKinds] = {"greenani", "yellowani", "redani"};

// A multiplier's magnitude, kept within an int for any value the script holds.
int timesOf(int value) { return value == INT_MIN ? INT_MAX : -value; }

}  // namespace

ArcadeBonusMonster* ArcadeBonusMonster::create() {
    auto* monster = new (std::nothrow) ArcadeBonusMonster();
    return monster ? engine::made(monster) : nullptr;
}

bool ArcadeBonusMonster::init() {
    if (!Node::init()) return false;
    setName("ArcadeBonusMonster");
    setContentSize(engine::Size(kSize, kSize));
    // The fade after the game fades the animation with the node.
    setCascadeOpacityEnabled(true);
    return true;
}

bool ArcadeBonusMonster::createBg(int kind) {
    // An unknown kind leaves the node without children and kind_ unchanged.
    if (kind < 0 || kind >= kKinds) return false;
    kind_ = kind;
    const engine::Vec2 middle(kSize / 2, kSize / 2);
    const std::string base = std::string("game/01SRC/bonus/") + kNames[kind];
    skeleton_ = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
    if (!skeleton_) return false;
    skeleton_->setPosition(middle);
    addChild(skeleton_, 10, "skeleton");
    if (skeleton_->setAnimation(0, "animation", true)) {
        const float loop = skeleton_->getAnimationDuration("animation");
        // Moves the animation on by a random part of its own length, which is possible only once a
        // track is set.
        skeleton_->update(static_cast<float>(RandomUtil::nextReal(loop)));
    }

    label_ = FontManager::createBonus1Num();
    if (!label_) return false;
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(middle);
    label_->setVisible(false);
    addChild(label_, 0, "value");
    return true;
}

void ArcadeBonusMonster::show(int value) {
    MusicPlayer::getInstance()->playEffect("bonus_hit");
    if (label_) {
        label_->stopAllActions();
        label_->setScale(1);
        // Zero or less is a multiplier and is shown by its magnitude: -3 reads as times 3. From 1
        // up it is an amount of coins.
        if (value < 1) {
            label_->setString(bonustext::times(timesOf(value)));
            Utils::CheckWordWidth(label_, kValueWidth, 1.0f);
            // Read after the width check, so that the pulse is relative to the fitted size and
            // ends on it. With s at 0.5 the label goes to 0.4, then 1.0, then back to 0.5.
            const float s = label_->getScale();
            label_->runAction(engine::Sequence::create(
                engine::EaseSineOut::create(engine::ScaleTo::create(0.7f, 0.8f * s)),
                engine::EaseExponentialOut::create(engine::ScaleTo::create(0.5f, 2 * s)),
                engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, s)), nullptr));
        } else {
            label_->setString(Utils::formatNumber(value));
            Utils::CheckWordWidth(label_, kValueWidth, 1.0f);
        }
        label_->setVisible(true);
    }
    if (skeleton_) {
        // The loop stops at once, so the skeleton fades out without moving on.
        skeleton_->clearTracks();
        skeleton_->runAction(engine::FadeOut::create(0.5f));
    }
}

bool ArcadeBonusMonster::isShooted() const { return label_ && label_->isVisible(); }
