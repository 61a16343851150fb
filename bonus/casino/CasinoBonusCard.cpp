/*
 * Shows a card made of two sprites in one node, a front and a back. setNum chooses the front's
 * picture; then showFront reveals it at once, or open turns the card over. A face has to be set
 * first, because until then the front carries the back's picture.
 */
#include "bonus/casino/CasinoBonusCard.h"

#include <new>

#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/ProgressActions.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

const std::array<const char*, 5> CasinoBonusCard::kFrames{
    {"cs_card_0.png", "cs_card_1.png", "cs_card_2.png", "cs_card_3.png", "cs_card_4.png"}};

CasinoBonusCard* CasinoBonusCard::create() {
    auto* card = new (std::nothrow) CasinoBonusCard();
    return card ? engine::made(card) : nullptr;
}

bool CasinoBonusCard::init() {
    if (!Node::init()) return false;
    setName("card");
    front_ = engine::Sprite::createWithSpriteFrameName(kFrames[kBack]);
    back_ = engine::Sprite::createWithSpriteFrameName(kFrames[kBack]);
    if (!front_ || !back_) return false;
    front_->setName("front");
    front_->setVisible(false);
    addChild(front_);
    back_->setName("back");
    addChild(back_);
    return true;
}

void CasinoBonusCard::setNum(int, int face) {
    // A value outside 0 to 3 changes nothing, so a face set earlier stays.
    if (face < 0 || face >= kBack) return;
    face_ = face;
    front_->setSpriteFrame(kFrames[static_cast<std::size_t>(face)]);
}

void CasinoBonusCard::showFront() {
    front_->stopAllActions();
    back_->stopAllActions();
    // A turn stopped halfway leaves the front at an angle, so it is set straight again.
    front_->setOrbitAngles(0, 0);
    front_->setVisible(true);
    back_->setVisible(false);
}

void CasinoBonusCard::open(float t) {
    const float half = t / 2;
    front_->stopAllActions();
    back_->stopAllActions();
    front_->setVisible(false);
    back_->setOrbitAngles(0, 0);
    back_->setVisible(true);
    engine::Sprite* front = front_;
    // With t at 0.6 the back turns from 0 to -90 degrees in 0.3 seconds and is hidden edge-on; the
    // front then turns from 90 to 0 in the other 0.3.
    back_->runAction(engine::Sequence::create(
        engine::OrbitCamera::create(half, 1, 0, 0, -90, 0, 0), engine::Hide::create(), engine::CallFunc::create([front, half] {
            front->setOrbitAngles(90, 0);
            front->setVisible(true);
            front->runAction(engine::OrbitCamera::create(half, 1, 0, 90, -90, 0, 0));
        }),
        nullptr));
}
