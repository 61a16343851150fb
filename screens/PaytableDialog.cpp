/*
 * Shows a set of page sprites one at a time through a clipping window and slides between them.
 * init builds the buttons, then the window, then as many pages as the sprite frame cache holds,
 * all pages sharing the clipping node as parent. The arrow handlers check the range, and turnTo
 * runs the slide and moves pageIndex, which the handlers read again to hide an arrow at either
 * end. The setters for offsets and window size work on nodes made in init, so they need a dialog
 * whose init succeeded.
 */
#include "screens/PaytableDialog.h"

#include <cstdio>

#include "core/audio/MusicPlayer.h"
#include "machine/catalog/SceneType.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

constexpr float kButtonsY = -206;
constexpr float kArrowX = 143;

engine::MenuItemSprite* makeButton(const char* normal, const char* pressed, bool flipped,
                                   const engine::MenuItem::Callback& callback) {
    auto* up = engine::Sprite::createWithSpriteFrameName(normal);
    auto* down = engine::Sprite::createWithSpriteFrameName(pressed);
    // One arrow picture serves both sides: the right button is the left one mirrored, in its up
    // and its pressed state.
    if (flipped) {
        if (up) up->setFlippedX(true);
        if (down) down->setFlippedX(true);
    }
    return engine::MenuItemSprite::create(up, down, callback);
}

void playClick() { MusicPlayer::getInstance()->playEffect("click"); }

}  // namespace

PaytableDialog* PaytableDialog::create(engine::Node* parent, int zOrder) {
    return createDialog<PaytableDialog>(parent, zOrder);
}

PaytableDialog::~PaytableDialog() = default;

bool PaytableDialog::init() {
    if (!ScaleDialog::init()) return false;
    setName("paytableDialog");

    const std::string folder = SceneType::_currentPtr->sourceTable->resourceDir;
    if (auto* background = engine::Sprite::create(folder + "paytable_bg.png")) {
        contentNode->addChild(background, -1);
        // The dialog takes its size from the background; without one it keeps the size it had.
        setContentSize(background->getContentSize());
    }

    leftButton = makeButton("pt_left_up.png", "pt_left_down.png", false, [this](engine::Ref* s) { onClickLeftButton(s); });
    rightButton = makeButton("pt_left_up.png", "pt_left_down.png", true, [this](engine::Ref* s) { onClickRightButton(s); });
    auto* close = makeButton("pt_close_up.png", "pt_close_down.png", false, [this](engine::Ref* s) { onClickCloseButton(s); });
    // The handlers and turnTo use the arrows without null checks, so a missing button fails the
    // whole dialog here.
    if (!leftButton || !rightButton || !close) return false;
    leftButton->setPosition(engine::Vec2(-kArrowX, kButtonsY));
    rightButton->setPosition(engine::Vec2(kArrowX, kButtonsY));
    close->setPosition(engine::Vec2(0, kButtonsY));
    buttonMenu = engine::Menu::create(leftButton, rightButton, close, nullptr);
    buttonMenu->setName("buttons");
    buttonMenu->setPosition(engine::Vec2(0, 0));
    contentNode->addChild(buttonMenu, 100);

    // The stencil starts at 0 by 0, which would let nothing through; setPageClippingSize below
    // gives it its real size and place, and needs the stencil to exist.
    pageStencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 0, 0);
    pageClipping = engine::ClippingNode::create(pageStencil);
    pageClipping->setName("pages");
    contentNode->addChild(pageClipping, 10);
    setPageClippingSize(kPageWidth, kPageHeight);

    auto* frames = engine::SpriteFrameCache::getInstance();
    // Pages are numbered from 0 without gaps, and the first missing frame ends the list: with
    // frames 0, 1 and 3 in the cache, only pages 0 and 1 are shown.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "pt_page_%d.png", i);
        if (!frames->hasSpriteFrame(name)) break;
        auto* page = engine::Sprite::createWithSpriteFrameName(name);
        if (!page) break;
        page->setPosition(engine::Vec2(0, kPageRise));
        page->setVisible(false);
        pageClipping->addChild(page);
        pages.push_back(page);
    }
    if (!pages.empty()) pages.front()->setVisible(true);
    leftButton->setVisible(false);
    // The first page has nothing to its left, and a table of one page or none shows neither arrow.
    rightButton->setVisible(pages.size() >= 2);
    return true;
}

void PaytableDialog::setButtonsOffsetY(float y) { buttonMenu->setPositionY(y); }

void PaytableDialog::setPageClippingSize(float width, float height) {
    // Centres the window at x 0 and kPageRise: 756 by 350 gives an origin of (-378, -162). turnTo
    // reads the width from here, so a changed window also changes how far the pages slide.
    pageWindow = engine::Rect(-width / 2, kPageRise - height / 2, width, height);
    pageStencil->setPosition(pageWindow.origin);
    pageStencil->setContentSize(pageWindow.size);
}

// Moves the clipping node as a whole, so the window and its pages shift together and pageWindow,
// kept in that node's space, stays valid.
void PaytableDialog::setPageOffsetY(float y) { pageClipping->setPositionY(y); }

void PaytableDialog::onClickRightButton(engine::Ref*) {
    if (pageIndex + 1 >= static_cast<int>(pages.size())) return;
    playClick();
    leftButton->setVisible(true);
    turnTo(pageIndex + 1, -1, rightButton);
    // turnTo has already moved pageIndex, so this tests the new page: with three pages, going from
    // 1 to 2 gives 3 >= 3 and hides the right arrow.
    if (pageIndex + 1 >= static_cast<int>(pages.size())) rightButton->setVisible(false);
}

void PaytableDialog::onClickLeftButton(engine::Ref*) {
    if (pageIndex <= 0) return;
    playClick();
    rightButton->setVisible(true);
    turnTo(pageIndex - 1, 1, leftButton);
    if (pageIndex <= 0) leftButton->setVisible(false);
}

// Both pages move by the same distance in the same time, so they travel side by side. With
// direction -1 and a width of 756, the shown page goes from 0 to -756 while the next one goes from
// 756 to 0. The caller must pass a `next` inside the list.
void PaytableDialog::turnTo(int next, float direction, engine::MenuItemSprite* pressed) {
    const float w = pageWindow.size.width;
    engine::Sprite* current = pages[static_cast<std::size_t>(pageIndex)];
    engine::Sprite* incoming = pages[static_cast<std::size_t>(next)];
    // The pressed button waits for the slide: a second press meanwhile is not taken.
    pressed->setEnabled(false);
    // The steps run in order: the old page is hidden only once it has left the window, and then
    // the button is enabled again.
    current->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveBy::create(kSlideTime, engine::Vec2(direction * w, 0))),
        engine::Hide::create(), engine::CallFunc::create([pressed] { pressed->setEnabled(true); }), nullptr));
    // A page that slid out earlier still stands where it stopped, so it is put on its starting
    // side before it is shown.
    incoming->setPosition(engine::Vec2(-direction * w, kPageRise));
    incoming->setVisible(true);
    incoming->runAction(engine::EaseSineOut::create(engine::MoveBy::create(kSlideTime, engine::Vec2(direction * w, 0))));
    pageIndex = next;
}

void PaytableDialog::onClickCloseButton(engine::Ref*) {
    playClick();
    dismiss();
}
