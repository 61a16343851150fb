/*
 * Builds the tournament reminder and runs the caller's action when the join button is clicked.
 * init() loads the sprite sheet before it makes any sprite, because the images are looked up by
 * frame name, and the destructor takes the sheet out again. show() stores the action for
 * clickJoin(); a touch outside closes the dialog without running it.
 */
#include "screens/tournament/ChampionAlertDialog.h"

#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {
engine::Sprite* frame(const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); }
}  // namespace

ChampionAlertDialog::~ChampionAlertDialog() {
    // The frame cache is shared, so after this the sheet's frames can no longer be found by name.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool ChampionAlertDialog::init() {
    if (!ScaleDialog::init()) return false;
    setName("ChampionAlertDialog");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (auto* bg = frame("champion_alert_bg.png")) {
        contentNode->addChild(bg);
        contentNode->setContentSize(bg->getContentSize());
        setContentSize(bg->getContentSize());
    }
    auto* joinButton = engine::MenuItemSprite::create(frame("champion_alert_join_up.png"),
                                                      frame("champion_alert_join_down.png"),
                                                      [this](engine::Ref* s) { clickJoin(s); });
    if (!joinButton) return false;
    joinButton->setName("join");
    joinButton->setPosition(engine::Vec2(230, -147));
    auto* menu = engine::Menu::create(joinButton, nullptr);
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    contentNode->addChild(menu);
    // A touch that ends outside the dialog closes it.
    getTouchListener()->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The rectangle is tested in the parent's coordinates, so the touch is converted to them
        // first.
        if (!getRect().containsPoint(getParent() ? getParent()->convertToNodeSpace(touch->getLocation())
                                                 : touch->getLocation())) {
            dismiss();
        }
    };
    return true;
}

void ChampionAlertDialog::show(std::function<void()> onJoin) {
    // A show turned down here keeps the earlier action and is not recorded as an alert.
    if (!checkNeedShow()) return;
    ScaleDialog::show();
    join = std::move(onJoin);
    LocalData::getInstance().championAlerted();
}

void ChampionAlertDialog::clickJoin(engine::Ref*) {
    MusicPlayer::getInstance()->playEffect("click");
    // An empty action is allowed: the click then just closes the dialog.
    if (join) join();
    dismiss();
}
