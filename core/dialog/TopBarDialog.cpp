/*
 * Gives a dialog its position, backdrop and close button through three free functions that keep no
 * state. Backdrop and button go into the content node, so they move with the content's animation.
 * The dialog must be initialised first, because init creates that node and sets a position of its
 * own.
 */
#include "core/dialog/TopBarDialog.h"

#include "core/audio/MusicPlayer.h"
#include "core/dialog/PlaneDialog.h"
#include "core/screen/ScreenAdapter.h"
#include "platform/director/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

namespace topbardialog {

void place(PlaneDialog* dialog) {
    const auto& centre = ScreenAdapter::detail::s_center;
    // With a window 640 high and the centre at y 320 this gives -320, half a screen below the
    // top-left origin.
    dialog->setPosition(centre.x, centre.y - engine::Director::getInstance()->getWinSize().height);
}

engine::Sprite* addBackdrop(PlaneDialog* dialog, const std::string& frameName, int zOrder) {
    auto* backdrop = engine::Sprite::createWithSpriteFrameName(frameName);
    dialog->getContentNode()->addChild(backdrop, zOrder);
    dialog->setContentSize(backdrop->getContentSize());
    return backdrop;
}

void addCloseButton(PlaneDialog* dialog, const engine::Vec2& position, float scale) {
    auto* close = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("general_dialog_close_up.png"),
        engine::Sprite::createWithSpriteFrameName("general_dialog_close_down.png"), [dialog](engine::Ref*) {
            MusicPlayer::getInstance()->playEffect("click");
            dialog->dismiss();
        });
    close->setPosition(position);
    close->setScale(scale);
    close->setName("close");
    auto* menu = engine::Menu::create(close, nullptr);
    menu->setPosition(0, 0);
    menu->setName("menu");
    dialog->getContentNode()->addChild(menu, 100);
}

}  // namespace topbardialog
