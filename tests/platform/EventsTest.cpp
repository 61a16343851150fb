/*
 * Sends touches, keys, wheel turns and named events through the dispatcher and checks which
 * listeners hear them and in what order. Listeners write short texts into a shared log, and the
 * tests compare it with the expected sequence. Listeners tied to a node follow its draw order and
 * sleep while it is off stage; those with a fixed priority run before or after them. The menu
 * tests build on the same fixture and check how items claim touches and call back.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"

using namespace engine;
using namespace engine::testing;

namespace {

class EventsTest : public lvtest::EngineFixture {
protected:
    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

    // A node with a one-by-one listener that writes "name:phase" and claims touches when asked.
    Node* touchable(const std::string& name, int z, bool claims, bool swallows, Node* parent = nullptr) {
        // Nothing here looks at the touch's position, so such a node takes touches anywhere on the
        // screen.
        auto* node = Node::create();
        node->setName(name);
        (parent ? parent : scene)->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is captured by value because the callbacks run long after this call has
        // returned.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    std::vector<std::string> log;
};

TEST_F(EventsTest, TouchesGoFrontMostFirstAndASwallowingClaimStopsThem) {
    touchable("back", 0, true, true);
    auto* middle = touchable("middle", 1, false, true);
    touchable("front", 2, true, false);
    touchable("inner", -1, true, true, middle);  // drawn before its parent, so behind it

    // One move step, so each listener that claimed the touch gets one "moved". Middle did not
    // claim it and hears nothing after "began".
    drag(Vec2(10, 10), Vec2(20, 20), 1);
    // Draw order: back, inner (below its parent), middle, front. Front claims without swallowing,
    // middle does not claim, inner claims and swallows, so back never hears of the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "inner:began", "front:moved",
                                             "inner:moved", "front:ended", "inner:ended"}));
}

TEST_F(EventsTest, FixedPrioritiesComeBeforeAndAfterTheSceneGraph) {
    auto fixed = [this](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            // Not claiming lets the touch go on to the next listener, so the log shows the full
            // order.
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    // Added out of order on purpose: the dispatcher has to sort them. Negative priorities run
    // before the scene graph and positive ones after it, the lowest number first.
    fixed("after+5", 5);
    fixed("before-1", -1);
    touchable("node", 0, false, false);
    fixed("after+2", 2);
    fixed("before-9", -9);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"before-9", "before-1", "node:began", "after+2", "after+5"}));
}

TEST_F(EventsTest, RemovingListenersDuringDispatchIsSafe) {
    auto* victim = EventListenerTouchOneByOne::create();
    victim->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("victim");
        return false;
    };
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this, remover, victim](Touch*, Event*) {
        log.push_back("remover");
        // The victim is next in line for this very touch, so it must be skipped although the
        // dispatch has already begun.
        dispatcher()->removeEventListener(victim);
        dispatcher()->removeEventListener(remover);
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(remover, -2);
    dispatcher()->addEventListenerWithFixedPriority(victim, -1);
    // A node that removes itself (and so its listener) from inside its own callback.
    auto* selfish = Node::create();
    scene->addChild(selfish);
    auto* own = EventListenerTouchOneByOne::create();
    own->onTouchBegan = [this, selfish](Touch*, Event*) {
        log.push_back("selfish");
        // Only the parent holds the node at this point, so this frees it while its own callback is
        // still running. The log is written first for that reason.
        selfish->removeFromParent();
        // The touch is claimed by a listener that is already gone, so its end must find nobody to
        // call.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(own, selfish);
    stepFrames(1);  // the pool lets go of the node, so only the parent keeps it

    tap(Vec2(1, 1));
    // The second tap proves the removals last: the log stays at two entries.
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "selfish"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventsTest, NodeListenersSleepOffStageAndGoWithTheNode) {
    Node* node = touchable("n", 0, true, true);
    // Keeps the node alive while it is off stage and without a parent.
    node->retain();
    // Without cleanup the listener stays registered and only sleeps, so it wakes up when the node
    // is added again.
    node->removeFromParentAndCleanup(false);
    tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    node->removeFromParent();
    // Gives back the hold taken above. The listener goes only when the last hold on the node is
    // gone.
    node->release();
    stepFrames(1);  // the pool held the node since its creation
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventsTest, KeyboardCarriesTheBackAndBackspaceCodes) {
    // The numbers themselves are fixed here, so reordering the enum makes this test fail.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACKSPACE), 7);
    auto* node = Node::create();
    scene->addChild(node);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
        log.push_back("down " + std::to_string(static_cast<int>(code)));
    };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        log.push_back("up " + std::to_string(static_cast<int>(code)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    // typeKey sends a press and a release, releaseKey only a release, hence "down 6", "up 6" and
    // then "up 7".
    typeKey(EventKeyboard::KeyCode::KEY_BACK);
    releaseKey(EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(log, (std::vector<std::string>{"down 6", "up 6", "up 7"}));
}

TEST_F(EventsTest, MouseWheelReachesItsListener) {
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [this](EventMouse* e) {
        // Cast to int because std::to_string would write a float as "-2.000000".
        log.push_back("scroll " + std::to_string(static_cast<int>(e->getScrollY())) + " at " +
                      std::to_string(static_cast<int>(e->getLocation().x)));
    };
    dispatcher()->addEventListenerWithFixedPriority(mouse, 1);
    scrollMouse(Vec2(300, 200), -2);
    EXPECT_EQ(log, (std::vector<std::string>{"scroll -2 at 300"}));
}

TEST_F(EventsTest, CustomEventsByNameCarryUserData) {
    int payload = 42;
    // The user data is an untyped pointer, so sender and listener must agree on the type. The
    // payload is read during the dispatch call.
    dispatcher()->addCustomEventListener("vipDataRefresh", [this](EventCustom* e) {
        log.push_back(e->getEventName() + " " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher()->addCustomEventListener("other", [this](EventCustom*) { log.push_back("other"); });
    dispatcher()->dispatchCustomEvent("vipDataRefresh", &payload);
    // A name without listeners is allowed and does nothing.
    dispatcher()->dispatchCustomEvent("nobody listens");
    EXPECT_EQ(log, (std::vector<std::string>{"vipDataRefresh 42"}));
    dispatcher()->removeCustomEventListeners("vipDataRefresh");
    // After the removal by name the same event reaches nobody, so the log keeps its one entry.
    dispatcher()->dispatchCustomEvent("vipDataRefresh", &payload);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventsTest, AllAtOnceListenersGetTheFingersOfAPinch) {
    auto* node = Node::create();
    scene->addChild(node);
    auto* multi = EventListenerTouchAllAtOnce::create();
    float firstGap = 0;
    float lastGap = 0;
    multi->onTouchesBegan = [&firstGap](const std::vector<Touch*>& touches, Event*) {
        // A failed ASSERT only returns from this callback; its use here requires that the lambda
        // returns void.
        ASSERT_EQ(touches.size(), 2u);
        firstGap = touches[0]->getLocation().distance(touches[1]->getLocation());
    };
    multi->onTouchesMoved = [&lastGap](const std::vector<Touch*>& touches, Event*) {
        lastGap = touches[0]->getLocation().distance(touches[1]->getLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(multi, node);
    // The fingers start 100 apart and end 300 apart after four moves. lastGap is overwritten by
    // each move, so it holds the final distance.
    pinch(Vec2(480, 320), 100, 300, 4);
    EXPECT_FLOAT_EQ(firstGap, 100);
    EXPECT_FLOAT_EQ(lastGap, 300);

    // A swallowing one-by-one listener in front keeps the fingers it claims.
    touchable("front", 5, true, true);
    // A distance cannot be negative, so -1 still standing afterwards proves that the callback did
    // not run.
    firstGap = -1;
    pinch(Vec2(480, 320), 100, 300, 1);
    EXPECT_EQ(firstGap, -1);
}

TEST_F(EventsTest, TouchPointsFromTheDeviceAreTurnedIntoDesignUnits) {
    auto* view = GLView::create("device");
    view->setFrameSize(1920, 1080);
    // The smaller of 1920 / 960 = 2 and 1080 / 640 = 1.6875 is used. The design then covers 960 *
    // 1.6875 = 1620 pixels, which leaves (1920 - 1620) / 2 = 150 on each side.
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);  // scale 1.6875, borders at the sides
    Director::getInstance()->setOpenGLView(view);
    Vec2 seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](Touch* t, Event*) {
        seen = t->getLocation();
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const int id = 3;
    const float x = 150 + 1.6875f * 480;  // the viewport starts 150 pixels in
    // Device y counts down from the top: 1080 - 168.75 = 911.25 pixels is 100 design units above
    // the bottom edge.
    const float y = 1080 - 1.6875f * 100;
    // Takes parallel arrays of ids and coordinates; with a count of 1 the addresses of single
    // values will do.
    view->handleTouchesBegin(1, &id, &x, &y);
    EXPECT_NEAR(seen.x, 480, 1e-3);
    EXPECT_NEAR(seen.y, 100, 1e-3);
}

class MenuTest : public EventsTest {
protected:
    // Makes a button that writes its name into the log when activated.
    MenuItemSprite* button(const std::string& name, Vec2 at) {
        auto* item = MenuItemSprite::create(Sprite::create(name + ".png"), Sprite::create(name + "_down.png"),
                                            [this, name](Ref*) { log.push_back(name); });
        item->setName(name);
        item->setPosition(at);
        return item;
    }
};

TEST_F(MenuTest, TapActivatesTheItemUnderTheFingerWhenEnabled) {
    auto* spin = button("spin", Vec2(100, 100));  // 64 x 64 placeholder art
    auto* bet = button("bet", Vec2(300, 100));
    // The list of items has no length, so it must end with nullptr.
    auto* menu = Menu::create(spin, bet, nullptr);
    // With the menu at the origin, the items' positions are also their positions on the screen.
    menu->setPosition(Vec2());
    scene->addChild(menu);

    tapNode(spin);
    // The art reaches 32 units from its centre, so a point 31 off on both axes is just inside the
    // corner.
    tap(Vec2(300 + 31, 100 - 31));
    // The spin button ends at x = 132 and the bet button begins at 268, so this touch hits
    // neither.
    tap(Vec2(200, 100));  // between the buttons
    EXPECT_EQ(log, (std::vector<std::string>{"spin", "bet"}));

    // Three ways to silence a button follow: the item disabled, the menu disabled, and the menu
    // enabled but hidden. None of them may add to the two log entries.
    bet->setEnabled(false);
    tapNode(bet);
    menu->setEnabled(false);
    tapNode(spin);
    menu->setEnabled(true);
    menu->setVisible(false);
    tapNode(spin);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MenuTest, PressShowsTheSelectedImageAndSlidingOffCancels) {
    auto* spin = button("spin", Vec2(100, 100));
    auto* menu = Menu::create(spin, nullptr);
    menu->setPosition(Vec2());
    scene->addChild(menu);

    touchDown(Vec2(100, 100));
    EXPECT_TRUE(spin->isSelected());
    EXPECT_FALSE(spin->getNormalImage()->isVisible());
    EXPECT_TRUE(spin->getSelectedImage()->isVisible());
    // Sliding off drops the selection at once, and lifting the finger outside the item then calls
    // nothing.
    touchMove(Vec2(400, 400));
    EXPECT_FALSE(spin->isSelected());
    touchUp(Vec2(400, 400));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(spin->getNormalImage()->isVisible());
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndGreysWhenDisabled) {
    auto* text = Node::create();
    // A plain node has no size of its own, so this gives the item an area to touch.
    text->setContentSize(Size(120, 30));
    auto* item = MenuItemLabel::create(text, [this](Ref*) { log.push_back("label"); });
    item->setPosition(Vec2(200, 200));
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2());
    scene->addChild(menu);

    touchDown(Vec2(200, 200));
    // Growing takes time, so the scale is read after 0.1 s. The return to 1.0 on release is
    // checked without any step in between.
    stepSeconds(0.1);
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    touchUp(Vec2(200, 200));
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"label"}));

    item->setEnabled(false);
    // Disabling tints the label node itself, and enabling puts white back.
    EXPECT_EQ(text->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

TEST_F(MenuTest, MenuSwallowsTheTouchesItTakes) {
    touchable("behind", -1, true, true);
    auto* menu = Menu::create(button("spin", Vec2(100, 100)), nullptr);
    menu->setPosition(Vec2());
    scene->addChild(menu);
    // The menu takes this tap on its button, so the node behind hears nothing. The next tap misses
    // the button and passes through, although the menu is in front.
    tap(Vec2(100, 100));
    tap(Vec2(500, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"spin", "behind:began", "behind:ended"}));
}

TEST_F(MenuTest, ToggleStepsThroughItsItemsAndACallbackMayRemoveTheMenu) {
    int seenIndex = -1;
    MenuItemToggle* toggle = nullptr;
    // The callback needs the pointer this very call returns, so it captures the variable by
    // reference and reads it only when tapped.
    toggle = MenuItemToggle::createWithCallback([&seenIndex, &toggle](Ref*) { seenIndex = static_cast<int>(toggle->getSelectedIndex()); },
                                                MenuItemImage::create("on.png", "on_down.png"),
                                                MenuItemImage::create("off.png", "off_down.png"), nullptr);
    toggle->setPosition(Vec2(100, 100));
    auto* menu = Menu::create(toggle, nullptr);
    menu->setPosition(Vec2());
    scene->addChild(menu);
    tap(Vec2(100, 100));
    // The index moves on before the callback runs, so the first tap already sees 1. With two items
    // the second tap wraps round to 0.
    EXPECT_EQ(seenIndex, 1);
    tap(Vec2(100, 100));
    EXPECT_EQ(seenIndex, 0);

    // Removes the menu that holds this item while the item's own callback is running.
    auto* quit = MenuItemSprite::create(Sprite::create("q.png"), nullptr, [menu](Ref*) { menu->removeFromParent(); });
    quit->setPosition(Vec2(300, 300));
    menu->addChild(quit);
    // The pool lets go of the new objects, so at the tap the menu is held by the scene and the
    // item by the menu.
    stepFrames(1);
    tap(Vec2(300, 300));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
