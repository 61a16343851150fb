/*
 * Shows a playing card as a face sprite with two child sprites, whose pictures and tint all follow
 * from one card number. init() draws a random card and builds the children; change() then swaps
 * their frames in place, so it needs an init() that succeeded.
 */
#include "machine/reel/CasinoItem.h"

#include "machine/catalog/SceneType.h"
#include "platform/base/Create.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

const engine::Color3B kRed(189, 34, 33);

}  // namespace

CasinoItem* CasinoItem::create() { return engine::made(new CasinoItem()); }

// Suits count from 0 but their pictures from 1: card 7 has suit 3 and shows c4.png, with rank 3.
std::string CasinoItem::suitPicture(int card) { return "c" + std::to_string(suitOf(card) + 1) + ".png"; }

std::string CasinoItem::rankPicture(int card) { return std::to_string(rankOf(card)) + ".png"; }

engine::Color3B CasinoItem::rankColor(int card) { return suitOf(card) % 2 == 0 ? kRed : engine::Color3B::BLACK; }

bool CasinoItem::init() {
    card = SceneType::getRandomItem();
    // The sprite's own initialisers come back to init(), so the face is set after it.
    engine::SpriteFrame* face = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFace);
    if (!face || !Sprite::init()) return false;
    setSpriteFrame(face);
    suitSprite = engine::Sprite::createWithSpriteFrameName(suitPicture(card));
    rankSprite = engine::Sprite::createWithSpriteFrameName(rankPicture(card));
    if (!suitSprite || !rankSprite) return false;
    suitSprite->setPosition(engine::Vec2(50, 98));
    rankSprite->setPosition(engine::Vec2(90, 45));
    addChild(suitSprite);
    addChild(rankSprite);
    // The pictures are already right; this call is what tints the rank.
    change(card);
    return true;
}

void CasinoItem::change(int newCard) {
    card = newCard;
    suitSprite->setSpriteFrame(suitPicture(card));
    rankSprite->setSpriteFrame(rankPicture(card));
    rankSprite->setColor(rankColor(card));
}
