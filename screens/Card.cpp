/*
 * Draws a playing card as two nodes: this one is the back, and a second card in the same parent is
 * its face. Setting a symbol makes or redraws the face while it is hidden, and a flip then narrows
 * one node to its edge and widens the other from it. The symbol therefore has to be set before the
 * card turns up. The face does not follow the back when that moves, so a card should be face down
 * while it travels.
 */
#include "screens/Card.h"

#include <string>

#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {

const engine::Color3B kRed(189, 34, 33);

std::string suitFrame(std::int32_t suit) { return "c" + std::to_string(suit) + ".png"; }
std::string rankFrame(std::int32_t rank) { return std::to_string(rank) + ".png"; }

// A turn about the vertical axis, drawn flat: the card narrows to its edge, or widens from it.
engine::FiniteTimeAction* toEdge() { return engine::ScaleTo::create(Card::kTurnTime, 0.0f, 1.0f); }
engine::FiniteTimeAction* fromEdge() { return engine::ScaleTo::create(Card::kTurnTime, 1.0f, 1.0f); }

}  // namespace

Card* Card::create() {
    return engine::made(new Card(), [](Card* card) { return card->initBack(); });
}

Card* Card::create(std::int32_t rank, std::int32_t suit) {
    return engine::made(new Card(), [rank, suit](Card* card) { return card->initFace(rank, suit); });
}

// Gives back the reference taken in `setSuit`, which is separate from the one the parent holds.
Card::~Card() {
    if (face) face->release();
}

engine::Color3B Card::rankColor(std::int32_t suit) { return suit % 2 == 1 ? kRed : engine::Color3B::BLACK; }

bool Card::initBack() {
    if (!Node::init()) return false;
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(kBackFrame);
    if (!back) return false;
    addChild(back);
    return true;
}

bool Card::initFace(std::int32_t cardRank, std::int32_t suit) {
    if (!Node::init()) return false;
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName(kFaceFrame);
    suitSprite = engine::Sprite::createWithSpriteFrameName(suitFrame(suit));
    rankSprite = engine::Sprite::createWithSpriteFrameName(rankFrame(cardRank));
    if (!base || !suitSprite || !rankSprite) return false;
    addChild(base);
    // The new base still stands at zero, so the sums are plain offsets inside it.
    suitSprite->setPosition(base->getPosition() + engine::Vec2(50, 98));
    rankSprite->setPosition(base->getPosition() + engine::Vec2(90, 45));
    base->addChild(suitSprite);
    base->addChild(rankSprite);
    showFace(cardRank, suit);
    return true;
}

// Needs the suit and rank sprites, which only `initFace` makes; a card back has neither.
void Card::showFace(std::int32_t cardRank, std::int32_t suit) {
    rank = cardRank;
    suitNumber = suit;
    suitSprite->setSpriteFrame(suitFrame(suit));
    rankSprite->setSpriteFrame(rankFrame(cardRank));
    rankSprite->setColor(rankColor(suit));
}

void Card::setSuit(int symbol) {
    // Symbol 0 gives suit 1 and rank 2; symbol 51 gives suit 51 % 4 + 1 = 4 and rank 51 / 4 + 2 =
    // 14, so the frames are "c4.png" and "14.png".
    const std::int32_t suit = symbol % 4 + 1;
    const std::int32_t cardRank = symbol / 4 + 2;
    rank = cardRank;
    suitNumber = suit;
    if (!face) {
        face = Card::create(cardRank, suit);
        if (!face) return;
        face->retain();
        // The position is copied only once, when the face is made, so the card must already lie in
        // its final place and return there for later turns.
        face->setPosition(getPosition());
        face->setVisible(false);
        if (engine::Node* parent = getParent()) parent->addChild(face, kFaceZOrder);
        return;
    }
    face->showFace(cardRank, suit);
}

void Card::flip() {
    if (faceUp) {
        back();
    } else {
        front();
    }
    // The flag changes as the turn begins, not when it ends, so a second flip during a turn goes
    // the other way.
    faceUp = !faceUp;
}

// The back narrows for 0.15 s, then the face widens for 0.15 s while this card waits, so `onShown`
// runs after 0.3 s. Stopping this card's actions in between also drops that call.
void Card::front() {
    stopAllActions();
    setScale(1);
    runAction(engine::Sequence::create(
        toEdge(), engine::Hide::create(), engine::CallFunc::create([this] {
            if (face) {
                face->stopAllActions();
                face->setVisible(true);
                face->setScale(0.0f, 1.0f);
                face->runAction(fromEdge());
            }
        }),
        engine::DelayTime::create(kTurnTime), engine::CallFunc::create([this] {
            if (onShown) onShown();
        }),
        nullptr));
}

void Card::back() {
    if (!face) {
        setVisible(true);
        return;
    }
    face->stopAllActions();
    face->setScale(1);
    face->runAction(engine::Sequence::create(toEdge(), engine::Hide::create(), engine::CallFunc::create([this] {
                                                 // This stops whatever the card is doing 0.15 s after
                                                 // `back` was called, so a move started on it earlier
                                                 // than that would be cut off.
                                                 stopAllActions();
                                                 setVisible(true);
                                                 setScale(0.0f, 1.0f);
                                                 runAction(fromEdge());
                                             }),
                                             nullptr));
}
