/*
 * Plays one shot at a time as a chain of timed actions: loadShell moves a rack shell into the
 * barrel and then lets the monsters take a tap, shootAt turns the barrel, fire flies the shell,
 * and shootEnded reveals a value and either loads again or ends the game. setGame has to come
 * before the first loadShell, whose delayed callback uses the view stored there. turning_ and
 * flying_ cover the two moving stages, and shootAt ignores a call while either is set.
 */
#include "bonus/arcade/ArcadeBonusCannon.h"

#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "bonus/arcade/ArcadeBallistics.h"
#include "bonus/arcade/ArcadeBonusMonster.h"
#include "bonus/arcade/ArcadeBonusView.h"
#include "bonus/kit/BonusScript.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr std::size_t kValues = 0;
const engine::Vec2 kBase(146, 46);

}  // namespace

const engine::Vec2 ArcadeBonusCannon::kBarrel(148, 200);

ArcadeBonusCannon* ArcadeBonusCannon::create() {
    auto* cannon = new (std::nothrow) ArcadeBonusCannon();
    return cannon ? engine::made(cannon) : nullptr;
}

bool ArcadeBonusCannon::init() {
    if (!Node::init()) return false;
    setName("ArcadeBonusCannon");
    auto* base = engine::Sprite::create("game/01SRC/bonus/bs_can_base.png");
    barrel_ = engine::Sprite::createWithSpriteFrameName("bs_cannon.png");
    front_ = engine::Sprite::createWithSpriteFrameName("bs_can_front.png");
    light_ = engine::Sprite::createWithSpriteFrameName("bs_can_light.png");
    shell_ = engine::Sprite::createWithSpriteFrameName("bs_shell_fly.png");
    boom_ = engine::SkeletonAnimation::createWithJsonFile("game/01SRC/bonus/boom.json", "game/01SRC/bonus/boom.atlas", 1.0f);
    if (!base || !barrel_ || !front_ || !light_ || !shell_ || !boom_) return false;
    base->setPosition(kBase);
    addChild(base, 110, "base");
    barrel_->setPosition(kBarrel);
    addChild(barrel_, 100, "barrel");
    front_->setPosition(kBarrel);
    addChild(front_, 70, "front");
    light_->setPosition(kBarrel);
    light_->setOpacity(0);
    addChild(light_, 80, "light");
    shell_->setVisible(false);
    addChild(shell_, 90, "shell");
    boom_->setVisible(false);
    engine::SkeletonAnimation* boom = boom_;
    boom_->setCompleteListener([boom](engine::TrackEntry*) { boom->setVisible(false); });
    addChild(boom_, 0, "boom");
    const engine::Vec2 rackAt[kShells] = {{-8, 33}, {-62, 35}, {14, -1}, {-40, 0}, {-92, 2}};
    for (int i = 0; i < kShells; ++i) {
        auto* shell = engine::Sprite::createWithSpriteFrameName("bs_shell_g.png");
        if (!shell) return false;
        shell->setPosition(kBase + rackAt[i]);
        // The rack stands in front of the base (110), and a shell that is used earlier covers the
        // later ones: shell 0 is at 120, shell 4 at 116.
        addChild(shell, 120 - i, "rack" + std::to_string(i));
        rack_[static_cast<std::size_t>(i)] = shell;
    }
    rotateCannon(-60);
    return true;
}

void ArcadeBonusCannon::setGame(ArcadeBonusView* view, std::size_t cursor) {
    view_ = view;
    cursor_ = cursor;
}

engine::Vec2 ArcadeBonusCannon::alongBarrel(float degrees, float distance) {
    // Rotation counts clockwise while cos and sin count anticlockwise, hence the minus. At -60
    // degrees the muzzle, 60 along the barrel, is about (30, 52) from kBarrel, so near (178, 252).
    const float radians = -degrees / arcadeballistics::kDegreesPerRadian;
    return kBarrel + engine::Vec2(std::cos(radians), std::sin(radians)) * distance;
}

void ArcadeBonusCannon::rotateCannon(float degrees) {
    rotation_ = degrees;
    for (engine::Node* part : {static_cast<engine::Node*>(barrel_), static_cast<engine::Node*>(front_),
                               static_cast<engine::Node*>(light_), static_cast<engine::Node*>(shell_)}) {
        part->setRotation(degrees);
    }
    shell_->setPosition(alongBarrel(degrees, kMuzzle));
}

void ArcadeBonusCannon::loadShell() {
    // loaded_ is both the index of the next rack shell and the count of those taken. After the
    // fifth load it equals kShells, which tells shootEnded that the shot in hand is the last.
    if (loaded_ >= kShells) return;
    engine::Sprite* rack = rack_[static_cast<std::size_t>(loaded_)];
    ++loaded_;
    shell_->stopAllActions();
    shell_->setRotation(rotation_);
    shell_->setPosition(alongBarrel(rotation_, kLoadedAt));
    engine::Sprite* shell = shell_;
    engine::Sprite* light = light_;
    // Fixed for the rotation at loading time. A turn that starts before the slide ends has to stop
    // the slide, or it would keep pulling the shell towards this old point.
    const engine::Vec2 muzzle = alongBarrel(rotation_, kMuzzle);
    ArcadeBonusView* view = view_;
    rack->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kShrinkTime, 0), engine::Hide::create(), engine::CallFunc::create([shell, light, muzzle] {
            shell->setVisible(true);
            shell->runAction(engine::MoveTo::create(0.5f, muzzle));
            light->stopAllActions();
            light->runAction(engine::FadeIn::create(0.7f));
        }),
        engine::DelayTime::create(kReadyAfter), engine::CallFunc::create([view] {
            if (view) view->setEnable(true);
        }),
        nullptr));
}

void ArcadeBonusCannon::shootAt(ArcadeBonusMonster* monster) {
    // A refused call changes nothing. The parent is needed because the monster's own position is
    // only its place inside its menu item; the item's position is the target.
    if (!monster || !monster->getParent() || turning_ || flying_) return;
    const engine::Vec2 target = monster->getParent()->getPosition();
    const arcadeballistics::Arc aim = arcadeballistics::aim(target - kBarrel);
    const float from = rotation_;
    // The arc's angle is positive upwards, the node's rotation positive clockwise, so a launch 30
    // degrees up means a rotation of -30.
    const float to = -aim.angle;
    // The turn takes the shell along from wherever its loading left it.
    shell_->stopAllActions();
    // Puts the shell at the muzzle for the present rotation, even if its slide was cut short.
    rotateCannon(from);
    turning_ = true;
    const float c = aim.c;
    // The turn has a constant speed in both directions: from -60 to -30 takes one second at
    // kTurnSpeed.
    runAction(DynamicNumber<float>::create(std::fabs(to - from) / kTurnSpeed, from, to,
                                           [this](float degrees) { rotateCannon(degrees); },
                                           [this, monster, to, c] {
                                               // Sets the exact final angle first, since fire takes
                                               // the shell's position as the start of the flight.
                                               rotateCannon(to);
                                               turning_ = false;
                                               fire(monster, c);
                                           }));
}

void ArcadeBonusCannon::fire(ArcadeBonusMonster* monster, float c) {
    const engine::Vec2 start = shell_->getPosition();
    const engine::Vec2 target = monster->getParent()->getPosition();
    // Aims again from the muzzle, as the first aim started at the barrel's pivot. With the speed
    // kept, the nearer start gives a shorter flight that still ends on the target.
    const arcadeballistics::Arc arc = arcadeballistics::aim(target - start, c);
    MusicPlayer::getInstance()->playEffect("bonus_launch");
    light_->stopAllActions();
    light_->runAction(engine::FadeOut::create(0.7f));
    flying_ = true;
    engine::Sprite* shell = shell_;
    // The number runs from 0 to arc.T in arc.T seconds, so t is the real time since launch.
    runAction(DynamicNumber<float>::create(arc.T, 0, arc.T, [shell, arc, start](float t) {
        shell->setPosition(arcadeballistics::position(arc, start, t));
        shell->setRotation(arcadeballistics::rotation(arc, t));
    }, [this, monster] { shootEnded(monster); }));
}

void ArcadeBonusCannon::shootEnded(ArcadeBonusMonster* monster) {
    flying_ = false;
    shell_->setVisible(false);
    boom_->setPosition(shell_->getPosition());
    boom_->setVisible(true);
    boom_->setAnimation(0, "animation", false);
    const std::optional<int> next = BonusScript::current().at(kValues, cursor_);
    ++cursor_;
    if (!next || !view_) return;  // a short script is refused at build
    const int value = *next;
    if (monster) monster->show(value);
    ArcadeBonusView* view = view_;
    // The last shell is already counted here, so there is nothing left to load. The score is
    // updated before gameover within one callback, so the last value is counted before the round
    // closes.
    if (loaded_ >= kShells) {
        runAction(DelayCallFunc::create(kScoreDelay, [view, value] {
            view->updateScore(value);
            view->gameover();
        }));
        return;
    }
    // The next tap is possible after about 0.3 seconds (shrink plus kReadyAfter), the score
    // changes after 0.2, so the value is counted before another shot can begin.
    loadShell();
    runAction(DelayCallFunc::create(kScoreDelay, [view, value] { view->updateScore(value); }));
}
