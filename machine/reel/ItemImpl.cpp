/*
 * Runs one symbol cell: a picture sprite, with an optional skeleton and an optional overlay tied
 * to one symbol. Changing the symbol or the size swaps the sprite's frame and creates no new node.
 * The highlight uses the cell's own visibility as its state: showAnimation() acts only on a hidden
 * cell and stopAnimation() only on a visible one, which it leaves hidden, so repeated calls do
 * nothing.
 */
#include "machine/reel/ItemImpl.h"

#include <array>

#include "machine/catalog/SceneType.h"
#include "machine/reel/ItemAddtionDelegate.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kExcitedScale = 1.15f;
// Growing, holding and shrinking take 0.12 + 0.06 + 0.12 = 0.3 seconds in all.
constexpr float kExcitedGrow = 0.12f;
constexpr float kExcitedHold = 0.06f;

constexpr int kNamedSymbols = 20;
// Sizes 0 to 3, so that a size serves directly as an index; 0 and 1 share the name without a
// prefix.
constexpr int kSizes = 4;

// The reels change pictures every few frames: the names of every symbol at every size are made
// once. Null for a symbol outside them.
const std::string* knownPictureName(int symbol, int size) {
    // Filled on the first call and constant from then on, so the pointers handed out below stay
    // valid.
    static const auto names = [] {
        std::array<std::array<std::string, kSizes>, kNamedSymbols> table;
        for (int s = 0; s < kNamedSymbols; ++s) {
            for (int z = 0; z < kSizes; ++z) table[static_cast<std::size_t>(s)][static_cast<std::size_t>(z)] = ItemImpl::pictureName(s, z);
        }
        return table;
    }();
    if (symbol < 0 || symbol >= kNamedSymbols || size < 0 || size >= kSizes) return nullptr;
    return &names[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(size)];
}

}  // namespace

ItemImpl* ItemImpl::create() { return engine::made(new ItemImpl()); }

ItemImpl* ItemImpl::create(int symbol, int size) {
    return engine::made(new ItemImpl(), [symbol, size](ItemImpl* cell) {
        // Node::init() is called by name because ItemImpl::init() would pick a random symbol over
        // the one asked for.
        if (!cell->Node::init()) return false;
        cell->symbol = symbol;
        cell->size = size;
        cell->sprite = engine::Sprite::createWithSpriteFrameName(pictureName(symbol, size));
        if (!cell->sprite) return false;
        cell->addChild(cell->sprite);
        return true;
    });
}

std::string ItemImpl::pictureName(int symbol, int size) {
    // Symbol 7 gives "item7.png" at size 1 and "x2_item7.png" at size 2.
    const char* prefix = size == 2 ? "x2_" : size == 3 ? "x3_" : "";
    return std::string(prefix) + "item" + std::to_string(symbol) + ".png";
}

bool ItemImpl::init() {
    if (!Node::init()) return false;
    symbol = SceneType::getRandomItem();
    sprite = engine::Sprite::createWithSpriteFrameName(pictureName(symbol, size));
    if (!sprite) return false;
    addChild(sprite);
    return true;
}

void ItemImpl::showPicture() {
    if (const std::string* name = knownPictureName(symbol, size)) {
        sprite->setSpriteFrame(*name);
    } else {
        // Symbols from 20 up, and sizes outside the table, have their name built on each call.
        sprite->setSpriteFrame(pictureName(symbol, size));
    }
}

void ItemImpl::updateOverlay() {
    if (overlay) overlay->setVisible(overlayIndex == symbol);
}

void ItemImpl::change(int newSymbol) {
    symbol = newSymbol;
    showPicture();
    updateOverlay();
}

void ItemImpl::change(int newSymbol, int newSize) {
    // The size goes first, because change(int) picks the picture by it.
    size = newSize;
    change(newSymbol);
}

void ItemImpl::random() {
    symbol = SceneType::getRandomItem();
    showPicture();
}

void ItemImpl::excited() {
    runAction(engine::Sequence::create(engine::ScaleTo::create(kExcitedGrow, kExcitedScale),
                                       engine::DelayTime::create(kExcitedHold),
                                       engine::ScaleTo::create(kExcitedGrow, 1.0f), nullptr));
}

void ItemImpl::showAnimation(engine::Action* action) {
    if (isVisible()) return;
    setVisible(true);
    if (!skeleton) {
        sprite->setVisible(true);
        // An action can run on only one node at a time, so the cell runs a copy and the caller may
        // give the same action to several cells.
        if (action) runAction(action->clone());
        return;
    }
    if (skeleton->isVisible()) return;
    sprite->setVisible(false);
    skeleton->setVisible(true);
    skeleton->setAnimation(0, kAnimation, false);
    // The overlay is told the skeleton animation's length, so that both can last equally long.
    if (overlay) overlay->showAnimation(skeleton->getAnimationDuration(kAnimation));
}

void ItemImpl::stopAnimation() {
    if (!isVisible()) return;
    setVisible(false);
    if (!skeleton) {
        stopAllActions();
        // An action stopped halfway may leave the cell enlarged, so the scale is put back by hand.
        setScale(1.0f);
        return;
    }
    if (!skeleton->isVisible()) return;
    skeleton->clearTracks();
    skeleton->setVisible(false);
    sprite->setVisible(true);
    if (overlay) overlay->stopAnimation();
}

void ItemImpl::setAddtionNodeAndIndex(ItemAddtionDelegate* addition, int onSymbol) {
    // The same overlay again only moves to the new symbol (removing it first could free it).
    if (overlay && overlay != addition) overlay->removeFromParent();
    // An overlay that is already a child must not be added again.
    if (addition && addition != overlay) addChild(addition, kOverlayZOrder);
    overlay = addition;
    // Null takes the present overlay off, and the index falls back to -1.
    overlayIndex = addition ? onSymbol : -1;
    updateOverlay();
}
