/*
 * Builds a train and carries out what happens to its balloons as a group. createBalloons fills a
 * disabled menu, loadBallAnimation hands out the pop skeletons and beginMove rolls the train
 * along. A shoot-all runs as a chain of delayed calls, from shootAllLeft through shootLoop to
 * shootEnded, sharing one list and a cursor. Both shootEnded and hideAllLeft draw values from the
 * view's script cursor, so the order of the balloons decides which value each one shows.
 */
#include "bonus/circus/CircusBonusTrain.h"

#include <new>

#include "bonus/circus/CircusBonusBalloon.h"
#include "bonus/circus/CircusBonusView.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/utils/RandomUtil.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

constexpr float kDegreesPerRadian = 57.2958f;
// Turns distance into roll: 100 units are 2 radians, about 115 degrees.
constexpr float kWheelRadius = 50;

// The lights bob on a triangle wave of the rolled value.
float triangle(float x) {
    // The wave has period 4 and runs between -1 and 1. Inputs up to 8 are folded once: 5 becomes 1
    // and gives 1, 7 becomes 3 and gives -1, and 8 becomes 4 and gives 0.
    float a = x > 4 ? x - 4 : x;
    if (a > 3) return a - 4;
    if (a > 1) return 2 - a;
    return a;
}

}  // namespace

CircusBonusTrain* CircusBonusTrain::create() {
    auto* train = new (std::nothrow) CircusBonusTrain();
    return train ? engine::made(train) : nullptr;
}

bool CircusBonusTrain::init() {
    if (!Node::init()) return false;
    setName("CircusBonusTrain");
    if (auto* body = engine::Sprite::create("game/00SRC/bonus/bs_train.png")) addChild(body, -10);
    if (auto* bridge = engine::Sprite::create("game/00SRC/bonus/bs_train_bridge.png")) {
        bridge->setPosition(engine::Vec2(-8, -220));
        addChild(bridge, -1);
    }
    if (auto* link = engine::Sprite::createWithSpriteFrameName("bs_train_link.png")) {
        link->setPosition(engine::Vec2(460, -231));
        addChild(link, -1);
    }
    const engine::Vec2 wheelAt[4] = {{-310, -252}, {-207, -252}, {190, -252}, {296, -252}};
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        wheels_[i] = engine::Sprite::createWithSpriteFrameName("bs_train_wheel.png");
        // Only a missing wheel makes the train fail; body, bridge, link and lights are optional.
        if (!wheels_[i]) return false;
        wheels_[i]->setPosition(wheelAt[i]);
        addChild(wheels_[i], -20);
    }
    const engine::Vec2 lightAt[3] = {{-423, 150}, {422, 139}, {502, 153}};
    for (const engine::Vec2& at : lightAt) {
        auto* light = engine::Sprite::createWithSpriteFrameName("bs_light.png");
        if (!light) continue;
        light->setPosition(at);
        addChild(light, -1);
        const auto r = static_cast<float>(RandomUtil::nextReal(4.0));
        const auto duration = static_cast<float>(RandomUtil::nextReal(25.0, 40.0));
        const float baseY = at.y;
        // Running from r to r + 4 covers exactly one period, so the repeat joins without a jump.
        // The random start and duration keep the lights out of step; each moves up to 15 units
        // from its base height.
        light->runAction(engine::RepeatForever::create(DynamicNumber<float>::create(
            duration, r, r + 4, [light, baseY](float x) { light->setPositionY(baseY + 15 * triangle(x)); })));
    }
    return true;
}

void CircusBonusTrain::createBalloons(const std::function<void(engine::Ref*)>& callback, CircusBonusView* view,
                                      engine::SkeletonAnimation* siren) {
    view_ = view;
    menu_ = engine::Menu::create();
    menu_->setPosition(engine::Vec2(0, 0));
    // Taps stay off until the view enables the menu, after the train has arrived.
    menu_->setEnabled(false);
    addChild(menu_, 10, "balloons");
    // Six of each colour, in random order.
    std::vector<int> colours{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int j = 0; j < kBalloons; ++j) {
        // Drawing from the remaining colours and erasing the pick gives a shuffle that keeps the
        // six-to-six split.
        const int pick = RandomUtil::nextInt(static_cast<int>(colours.size()));
        const int colour = colours[static_cast<std::size_t>(pick)];
        colours.erase(colours.begin() + pick);
        CircusBonusBalloon* balloon = CircusBonusBalloon::create();
        // A failed balloon leaves a null in its slot, which is why the loops over balloons_ test
        // for it.
        if (!balloon || !balloon->createBg(colour)) continue;
        balloon->setView(view, siren);
        auto* item = engine::MenuItemSprite::create(balloon, nullptr, callback);
        if (!item) continue;
        // Four columns and three rows, filled from the top left: balloon 5 is in column 1 of row
        // 1, at (-65, -9).
        item->setPosition(engine::Vec2(static_cast<float>((j % 4) * 114 - 179), static_cast<float>(108 - (j / 4) * 117)));
        // onClickBalloon subtracts kFirstTag again to find the balloon.
        item->setTag(kFirstTag + j);
        item->setName("balloon" + std::to_string(j));
        menu_->addChild(item);
        balloons_[static_cast<std::size_t>(j)] = balloon;
        items_[static_cast<std::size_t>(j)] = item;
    }
}

void CircusBonusTrain::loadBallAnimation(const std::array<engine::SkeletonAnimation*, kBalloons>& animations) {
    // Pink balloons take the red pops from the front, green ones the blue pops from the back.
    std::size_t front = 0;
    std::size_t back = kBalloons - 1;
    for (CircusBonusBalloon* balloon : balloons_) {
        if (!balloon) continue;
        // With six of each colour, front runs from 0 to 5 and back from 11 to 6, so no pop is
        // given out twice.
        balloon->setPopAnimation(balloon->colour() == 0 ? animations[front++] : animations[back--]);
    }
}

void CircusBonusTrain::beginMove(float duration, const engine::Vec2& offset) {
    MusicPlayer::getInstance()->playEffect("bonus_train");
    moveStart_ = getPosition();
    moveLast_ = moveStart_;
    std::array<float, 4> rotations{};
    for (std::size_t i = 0; i < wheels_.size(); ++i) rotations[i] = wheels_[i] ? wheels_[i]->getRotation() : 0;
    runAction(DynamicNumber<float>::create(duration, 0.0f, 1.0f, [this, offset, rotations](float t) {
        const float u = 1 - t;
        // A cubic Bezier curve with inner values 0.1 and 0.9: slow at both ends, about 0.18 at a
        // quarter of the time and 0.5 halfway.
        const float e = 3 * t * u * u * 0.1f + 3 * t * t * u * 0.9f + t * t * t;
        const engine::Vec2 target = moveStart_ + offset * e;
        // Applied as a change, so that moves running at once add up.
        setPosition(getPosition() + (target - moveLast_));
        moveLast_ = target;
        for (std::size_t i = 0; i < wheels_.size(); ++i) {
            // Computed from the rotation at the start rather than the last step, so rounding does
            // not build up. A move to the left has a negative offset and turns the wheels
            // backwards.
            if (wheels_[i]) wheels_[i]->setRotation(rotations[i] + e * offset.x / kWheelRadius * kDegreesPerRadian);
        }
    }, [this, offset] {
        // Adds whatever is still missing, so the move covers its full offset.
        const engine::Vec2 target = moveStart_ + offset;
        setPosition(getPosition() + (target - moveLast_));
        moveLast_ = target;
    }));
}

void CircusBonusTrain::shootAllLeft() {
    shooting_.clear();
    shotCount_ = 0;
    shootCursor_ = 0;
    for (CircusBonusBalloon* balloon : balloons_) {
        // The tapped balloon is left out because showGetall has already hidden its picture.
        if (!balloon || balloon->isShowed()) continue;
        shooting_.push_back(balloon);
        MusicPlayer::getInstance()->playEffect("bonus_sight");
    }
    shotCount_ = shooting_.size();
    shootLoop();
}

void CircusBonusTrain::shootLoop() {
    // One crosshair appears every 0.1 seconds. With eleven balloons the last is aimed at 1.0
    // seconds and the values open at 1.5, after its 0.2-second growth. An empty list goes straight
    // to the final wait.
    if (shootCursor_ >= shotCount_) {
        runAction(DelayCallFunc::create(0.4f, [this] { shootEnded(); }));
        return;
    }
    shooting_[shootCursor_++]->aimed();
    runAction(DelayCallFunc::create(0.1f, [this] { shootLoop(); }));
}

void CircusBonusTrain::shootEnded() {
    int paid = 0;
    for (CircusBonusBalloon* balloon : shooting_) {
        const std::optional<int> value = view_ ? view_->nextValue() : std::nullopt;
        if (!value) continue;
        balloon->showNum(*value, true);
        // Only amounts are added up. Clowns and sirens opened here are just shown: they neither
        // count towards the end of the game nor end the round.
        if (*value > 0) paid += *value;
    }
    shooting_.clear();
    if (!view_) return;
    // A single call with the total makes the score count up once instead of restarting for each
    // balloon.
    view_->updateScore(paid);
    CircusBonusView* view = view_;
    view->runAction(DelayCallFunc::create(1.2f, [view] { view->refresh(); }));
}

// Shows what the unopened balloons held, taking the next script values in slot order. Nothing is
// added to the score.
void CircusBonusTrain::hideAllLeft() {
    for (CircusBonusBalloon* balloon : balloons_) {
        if (!balloon || balloon->isShowed()) continue;
        const std::optional<int> value = view_ ? view_->nextValue() : std::nullopt;
        if (!value) continue;
        balloon->fadeNum(*value);
    }
}
