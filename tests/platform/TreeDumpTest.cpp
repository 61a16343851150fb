/*
 * Pins the text dumpTree writes for the running scene and the way findNode resolves paths. The
 * first test builds a small loading screen and compares the dump as one string, so a change of
 * wording, indentation or number format shows up there. The second goes down a three-level tree by
 * name, tag and wildcard. Both hang their nodes on the fixture's scene, where the dump and the
 * search start when no node is given.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/labels/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/TreeDump.h"

using namespace engine;

namespace {

class TreeDumpTest : public lvtest::EngineFixture {};

// A loading screen much like the start-up one, with no art on disk: every image is a placeholder.
TEST_F(TreeDumpTest, DumpReadsLikeTheScreen) {
    auto* background = Sprite::create("loading_bg.png");
    background->setName("background");
    background->setPosition(Vec2(480, 320));
    scene->addChild(background, 10);

    // The bar wraps a sprite, yet the dump gives it one line with the sprite's file and the
    // percentage, not a child line.
    auto* bar = ProgressTimer::create(Sprite::create("loading_bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(42);
    bar->setPosition(Vec2(478, 68.5f));
    scene->addChild(bar, 10);

    auto* status = Label::createWithSystemFont("Checking version ...", "Arial", 20);
    // The dump prints the position as set, (950, 30), whatever the anchor; its size of 240x24
    // comes to 12 points for each of the 20 characters.
    status->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    status->setPosition(Vec2(950, 30));
    scene->addChild(status, 120, "status");

    auto* feedback = MenuItemImage::create("general_feedback_normal.png", "general_feedback_push.png");
    feedback->setPosition(Vec2(42, 32));
    feedback->setName("feedback");
    auto* menu = Menu::create(feedback, nullptr);
    menu->setPosition(Vec2());
    scene->addChild(menu, 200, "menu");

    auto* mask = LayerColor::create(Color4B(0, 0, 0, 180));
    scene->addChild(mask, 999, "mask");
    // A hidden node gets one short line in the dump and its children are left out, so
    // dialog_bg.png must not appear below.
    auto* hiddenDialog = Node::create();
    hiddenDialog->setName("dialog");
    hiddenDialog->setVisible(false);
    hiddenDialog->addChild(Sprite::create("dialog_bg.png"));
    mask->addChild(hiddenDialog);

    // Siblings stand in z order, 10, 10, 120, 200, 999, with the two at 10 in the order they were
    // added; each level indents by two spaces. The second, bare sprite under the menu item is its
    // pushed image, hidden until pressed.
    const std::string expected =
        "Scene at (0, 0) size 960x640\n"
        "  Sprite \"background\" at (480, 320) size 64x64 file \"loading_bg.png\" (missing)\n"
        "  ProgressTimer at (478, 68.5) size 64x64 bar 42% of file \"loading_bar.png\" (missing)\n"
        "  Label \"status\" at (950, 30) size 240x24 text=\"Checking version ...\" font=Arial:20\n"
        "  Menu \"menu\" at (0, 0) size 960x640\n"
        "    MenuItemImage \"feedback\" at (42, 32) size 64x64\n"
        "      Sprite at (0, 0) size 64x64 file \"general_feedback_normal.png\" (missing)\n"
        "      Sprite hidden\n"
        "  LayerColor \"mask\" at (0, 0) size 960x640 opacity 180 colour (0, 0, 0)\n"
        "    Node \"dialog\" hidden\n";
    EXPECT_EQ(engine::testing::dumpTree(), expected);
}

TEST_F(TreeDumpTest, FindsNodesByNameAndTagPaths) {
    auto* menu = Menu::create();
    scene->addChild(menu, 0, "menu");
    auto* item = MenuItem::create();
    // The item has the tag 7 and no name, so a path can reach it only as #7 or *.
    menu->addChild(item, 0, 7);
    auto* inner = Node::create();
    item->addChild(inner, 0, "inner");
    EXPECT_EQ(engine::testing::findNode("menu"), menu);
    EXPECT_EQ(engine::testing::findNode("menu/#7/inner"), inner);
    EXPECT_EQ(engine::testing::findNode("menu/*/inner"), inner);
    // A step that matches no child gives null, not the nearest node found so far.
    EXPECT_EQ(engine::testing::findNode("menu/#8"), nullptr);
    // With a start node the path is read from there, so the menu and the item are left out of it.
    EXPECT_EQ(engine::testing::findNode("inner", item), inner);
}

}  // namespace
