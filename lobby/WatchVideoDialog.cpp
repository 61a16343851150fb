/*
 * Builds a video offer with one prize icon and two counters, of which one is visible at a time.
 * init creates them all and starts with the coin counter; reset then fills and shows the one for
 * the award type, so it needs a successful init first.
 */
#include "lobby/WatchVideoDialog.h"

#include "core/dialog/TopBarDialog.h"
#include "core/text/FontManager.h"
#include "core/utils/Utils.h"
#include "platform/scene/Sprite.h"

WatchVideoDialog* WatchVideoDialog::create(engine::Node* parent, int zOrder) {
    return createDialog<WatchVideoDialog>(parent, zOrder);
}

bool WatchVideoDialog::init() {
    if (!ScaleDialog::init()) return false;
    topbardialog::place(this);
    auto* backdrop = topbardialog::addBackdrop(this, "video_dialog_bg.png");
    topbardialog::addCloseButton(this, engine::Vec2(415, 264), 0.8f);
    prizeIcon = engine::Sprite::createWithSpriteFrameName("panel_gold.png");
    prizeIcon->setAnchorPoint(engine::Vec2(1, 0.5f));
    prizeIcon->setPosition(240, 158);
    prizeIcon->setScale(0.6f);
    backdrop->addChild(prizeIcon, 10);
    coinCounter = FontManager::createGoldNum();
    chipCounter = FontManager::createDiamondNum();
    for (auto* counter : {coinCounter, chipCounter}) {
        if (!counter) return false;
        counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Both counters share this position and would overlap if shown together.
        counter->setPosition(300, 155);
        counter->setScale(0.9f);
        backdrop->addChild(counter, 10);
    }
    chipCounter->setVisible(false);
    return true;
}

void WatchVideoDialog::reset(int awardType, int value) {
    awardValue = value;
    available = true;
    const bool coins = awardType == kCoins;
    // An unknown award type keeps the previous icon and counters, though the value and the
    // available flag are already updated.
    if (!coins && awardType != kChips) return;
    TextSprite* shown = coins ? coinCounter : chipCounter;
    shown->setString(Utils::formatNumber(value));
    coinCounter->setVisible(coins);
    chipCounter->setVisible(!coins);
    prizeIcon->setSpriteFrame(coins ? "panel_gold.png" : "panel_diamond.png");
}
