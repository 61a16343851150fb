/*
 * Builds a clipped drawer that slides sideways and holds three tab contents, of which one is
 * current. show and hide move the drawer and the current content together, and a tab click swaps
 * contents inside it. The open flag gates the clicks, and currentTab, the pressed looks and the
 * contents share one index. init has to succeed first, since the other methods use its nodes
 * without null tests.
 */
#include "screens/tournament/RankingDetail.h"

#include <string>

#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/scene/ClippingNode.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/ui/DrawNode.h"
#include "screens/tournament/ChampionPrizeInfo.h"
#include "screens/tournament/ChampionTop3.h"
#include "screens/tournament/ChampionWinHistory.h"

namespace {

// The order is shared with the button tags and the contents array, so a tab has to be moved in all
// of them together.
constexpr const char* kTabNames[] = {"champion_prize", "champion_top", "champion_history"};
constexpr float kContentIn = 0.5f;
// Contents wait at kHiddenX after init and reset, but a slide-out leaves them at kOutX. A tab
// reopened without a reset therefore starts from -310, not -330.
constexpr float kHiddenX = -330;
constexpr float kOutX = -310;
constexpr float kClosedX = -200;

// The rectangle is in the clipping node's own coordinates, so moving that node moves the visible
// window with it.
engine::ClippingNode* clipping(float x, float y, float w, float h) {
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(engine::Vec2(x, y), engine::Vec2(x + w, y + h), engine::Color4F(1, 1, 1, 1));
    return engine::ClippingNode::create(stencil);
}

engine::Sprite* tabImage(int tab, bool isPressed) {
    return engine::Sprite::createWithSpriteFrameName(std::string(kTabNames[tab]) + (isPressed ? "_push.png" : "_normal.png"));
}

}  // namespace

RankingDetail* RankingDetail::create() { return engine::made(new RankingDetail()); }

bool RankingDetail::buildContent(engine::Node* content) {
    auto* bg = engine::Sprite::createWithSpriteFrameName("champion_right_bg.png");
    if (!bg) return false;
    bg->setAnchorPoint(engine::Vec2(0, 0));
    content->addChild(bg, -1);
    // The touch guard below measures against this size; left at zero, it would cover almost
    // nothing.
    content->setContentSize(bg->getContentSize());
    auto* guard = engine::EventListenerTouchOneByOne::create();
    guard->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners behind. A
    // hidden content declines, so it does not block touches while parked.
    guard->onTouchBegan = [content](engine::Touch* touch, engine::Event*) {
        if (!content->isVisible()) return false;
        const engine::Vec2 p = content->convertToNodeSpace(touch->getLocation());
        const engine::Size s = content->getContentSize();
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    content->getEventDispatcher()->addEventListenerWithSceneGraphPriority(guard, content);
    return true;
}

bool RankingDetail::init() {
    if (!Node::init()) return false;
    setName("RankingDetail");
    auto* clip = clipping(0, 0, 600, 600);
    addChild(clip);
    slider = engine::Node::create();
    slider->setName("slider");
    slider->setPosition(engine::Vec2(kClosedX, 0));
    slider->setVisible(false);
    clip->addChild(slider);
    if (auto* bg = engine::Sprite::createWithSpriteFrameName("ranking_middle_bg.png")) {
        bg->setAnchorPoint(engine::Vec2(0, 0));
        slider->addChild(bg, 10);
    }
    auto* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    slider->addChild(menu, 20);
    for (int i = 0; i < kTabs; ++i) {
        // Tab 0 starts with its pressed picture, in step with pressed[] and the initial
        // currentTab.
        auto* button = engine::MenuItemSprite::create(tabImage(i, i == 0), tabImage(i, true),
                                                      [this](engine::Ref* s) { clickItemCallback(s); });
        if (!button) return false;
        button->setTag(i);
        button->setName(std::string("tab") + std::to_string(i));
        button->setAnchorPoint(engine::Vec2(0, 0));
        // The buttons stack downwards at y 322, 176 and 30.
        button->setPosition(engine::Vec2(20, 322.0f - 146.0f * static_cast<float>(i)));
        menu->addChild(button);
        tabs[static_cast<std::size_t>(i)] = button;
        pressed[static_cast<std::size_t>(i)] = i == 0;
    }
    auto* holder = clipping(-30, 0, 400, 600);
    holder->setPosition(engine::Vec2(200, 0));
    // Added at the default depth, below the background at 10 and the menu at 20, so contents slide
    // out from behind them. The window covers x 170 to 570 of the slider: 200 - 30, then 400 wide.
    slider->addChild(holder);
    engine::Node* made[] = {ChampionPrizeInfo::create(), ChampionTop3::create(), ChampionWinHistory::create()};
    for (int i = 0; i < kTabs; ++i) {
        if (!made[i]) return false;
        made[i]->setPosition(engine::Vec2(kHiddenX, 0));
        made[i]->setVisible(false);
        holder->addChild(made[i]);
        contents[static_cast<std::size_t>(i)] = made[i];
    }
    return true;
}

void RankingDetail::setTabLook(int tab, bool isPressed) {
    pressed[static_cast<std::size_t>(tab)] = isPressed;
    tabs[static_cast<std::size_t>(tab)]->setNormalImage(tabImage(tab, isPressed));
}

void RankingDetail::slideIn(int tab, float delay) {
    engine::Node* content = contents[static_cast<std::size_t>(tab)];
    // A slide-out still running would end in Hide and blank the content just brought in.
    content->stopAllActions();
    content->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Show::create(),
        engine::EaseSineOut::create(engine::MoveTo::create(kContentIn, engine::Vec2(0, 0))), nullptr));
}

void RankingDetail::slideOut(int tab) {
    engine::Node* content = contents[static_cast<std::size_t>(tab)];
    content->stopAllActions();
    content->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(slideTime, engine::Vec2(kOutX, 0))), engine::Hide::create(),
        nullptr));
}

void RankingDetail::show() {
    // Cancels an unfinished hide along with its closing reset, so a drawer reopened midway keeps
    // its current tab.
    slider->stopAllActions();
    slider->setVisible(true);
    slider->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(slideTime, engine::Vec2(0, 0))),
        engine::CallFunc::create([this] { open = true; }), nullptr));
    slideIn(currentTab, 0);
}

void RankingDetail::hide() {
    // Closed at once, so no tab can be switched while the drawer leaves. The reset waits for the
    // end of the slide, otherwise the content would vanish in view.
    open = false;
    slider->stopAllActions();
    slider->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::MoveTo::create(slideTime, engine::Vec2(kClosedX, 0))), engine::Hide::create(),
        engine::CallFunc::create([this] { reset(); }), nullptr));
    slideOut(currentTab);
}

void RankingDetail::reset() {
    currentTab = 0;
    for (int i = 0; i < kTabs; ++i) {
        setTabLook(i, i == 0);
        contents[static_cast<std::size_t>(i)]->stopAllActions();
        contents[static_cast<std::size_t>(i)]->setVisible(false);
        contents[static_cast<std::size_t>(i)]->setPosition(engine::Vec2(kHiddenX, 0));
    }
}

// A sender that is not a menu item gets tab -1 and is ignored, as is a click on the current tab.
// The old tab is released before currentTab changes because both calls need its index.
void RankingDetail::clickItemCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    const int tab = button ? button->getTag() : -1;
    if (!open || tab == currentTab || tab < 0 || tab >= kTabs) return;
    setTabLook(currentTab, false);
    slideOut(currentTab);
    currentTab = tab;
    setTabLook(tab, true);
    // Delayed by the length of the slide-out, so the new content appears when the old one has
    // gone: 0.2 s of waiting, then 0.5 s of movement.
    slideIn(tab, slideTime);
}

void RankingDetail::showHistory() {
    // Set ahead of the slide's end because clickItemCallback would otherwise refuse the switch. If
    // history is already current, the call changes nothing else.
    open = true;
    engine::MenuItemSprite* history = tabs[2];
    clickItemCallback(history);
}
