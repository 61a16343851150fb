/*
 * Drives the custom widgets much as a player would: a test builds a widget, puts it in the
 * fixture's scene where touches or time matter, sends synthetic touches, and steps the clock by
 * hand before it reads counters kept by callbacks or the widget's visible state. A check after a
 * press or a spin therefore depends on enough time having been stepped first. One fixture serves
 * the menu items and the turning wheel, and a second, derived from it, also keeps a text field in
 * the scene. Number parsing, rim placement and glyph lookup are checked directly on values,
 * without touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/widgets/CursorTextField.h"
#include "core/widgets/HoldMenuItem.h"
#include "core/widgets/ITurnplate.h"
#include "core/widgets/LabelAtlasExtended.h"
#include "core/widgets/PolygonMenuItem.h"
#include "core/widgets/ScaleButton.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Texture2D.h"
#include "tests/core/support/SceneFixture.h"

namespace {

using engine::Vec2;
namespace t = engine::testing;

// A plain node with a size stands in for a picture, so a widget gets known bounds without loading
// an image.
engine::Node* box(float w, float h) {
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(w, h));
    return node;
}

class WidgetsTest : public lvtest::SceneFixture {
protected:
    // A menu at the origin holding one item centred at (480, 320).
    void addToMenu(engine::MenuItem* item) {
        auto* menu = engine::Menu::create();
        // With the menu at the origin, the item's position is also its place in the scene, which
        // is why the tests can touch (480, 320) directly.
        menu->setPosition(0, 0);
        item->setPosition(480, 320);
        menu->addChild(item);
        scene->addChild(menu);
    }
};

TEST_F(WidgetsTest, ScaleButtonShowsTheDisabledPictureOnlyWhenItHasOne) {
    struct Case {
        bool withDisabled;
        bool enabled;
        bool normalShown;
        bool disabledShown;
    };
    // The first row is the fallback: a button without a disabled picture keeps its normal one
    // shown even when it is disabled.
    for (const Case c : {Case{false, false, true, false}, Case{true, false, false, true}, Case{true, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "disabled picture " << c.withDisabled << ", enabled " << c.enabled);
        auto* normal = box(100, 40);
        auto* disabled = c.withDisabled ? box(100, 40) : nullptr;
        auto* button = ScaleButton::create(normal, disabled, {});
        button->setEnabled(c.enabled);
        EXPECT_EQ(normal->isVisible(), c.normalShown);
        // The row without a disabled picture has no node to ask, so its disabledShown value is not
        // checked.
        if (disabled) {
            EXPECT_EQ(disabled->isVisible(), c.disabledShown);
        }
        EXPECT_EQ(button->getContentSize().width, 100);
        // Half of 100 by 40: the normal picture sits in the middle of the button, which takes its
        // size from it.
        EXPECT_EQ(normal->getPosition(), Vec2(50, 20));
    }
}

TEST_F(WidgetsTest, ScaleButtonSwellsWhilePressedAndSettlesBack) {
    int clicks = 0;
    auto* button = ScaleButton::create(box(100, 40), [&](engine::Ref*) { ++clicks; });
    addToMenu(button);
    t::touchDown(Vec2(480, 320));
    // The swelling is animated, so the scale is read after 0.2 seconds, when it has reached its
    // end value of 1.2.
    t::stepSeconds(0.2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
    t::touchUp(Vec2(480, 320));
    t::stepSeconds(0.2);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, HoldMenuItemClicksOnAShortPressAndHoldsOnALongOne) {
    struct Case {
        const char* name;
        double pressSeconds;
        bool disableDuringPress;
        int clicks;
        int holds;
    };
    // The presses lie on both sides of one second: 0.95 ends as a click, 1.5 as a hold. No row
    // expects both, so a hold uses up the press and its release does not click as well.
    const Case cases[] = {
        {"short press", 0.95, false, 1, 0},
        {"long press", 1.5, false, 0, 1},
        {"disabled while held", 1.5, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        int holds = 0;
        auto* item = HoldMenuItem::create(box(120, 120), box(120, 120), nullptr, [&](engine::Ref*) { ++clicks; },
                                          [&](engine::Ref*) { ++holds; });
        addToMenu(item);
        t::touchDown(Vec2(480, 320));
        // The item is disabled after the touch has begun, so this row shows that a press already
        // under way is dropped, giving neither a hold at one second nor a click on release.
        if (c.disableDuringPress) item->setEnabled(false);
        t::stepSeconds(c.pressSeconds);
        t::touchUp(Vec2(480, 320));
        t::stepFrames(2);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(holds, c.holds);
        // Removes the whole menu, not just the item. Otherwise it would stay under the same touch
        // point in the next round, with callbacks that refer to this round's counters after they
        // have gone out of scope.
        item->getParent()->removeFromParent();
    }
}

TEST_F(WidgetsTest, HoldMenuItemFiresTheHoldAtOneSecondWhileStillPressed) {
    int holds = 0;
    auto* item = HoldMenuItem::create(box(120, 120), box(120, 120), nullptr, {}, [&](engine::Ref*) { ++holds; });
    addToMenu(item);
    t::touchDown(Vec2(480, 320));
    t::stepSeconds(0.95);
    EXPECT_EQ(holds, 0);
    // Brings the press to 1.05 seconds, just past the limit, with the finger still down.
    t::stepSeconds(0.1);
    EXPECT_EQ(holds, 1);
    EXPECT_TRUE(item->isHeld());
    // Two further seconds would show a second hold if it repeated; one press gives one hold.
    t::stepSeconds(2);
    EXPECT_EQ(holds, 1);
    t::touchUp(Vec2(480, 320));
}

TEST_F(WidgetsTest, PolygonMenuItemReadsPairsOfNumbers) {
    struct Case {
        std::string text;
        std::vector<Vec2> points;
    };
    // Numbers are taken two at a time and a last one without a partner is dropped:
    // "10,20,30,40,50" gives (10, 20) and (30, 40), and the 50 is ignored.
    const Case cases[] = {
        {"", {}},
        {"1,2,3", {Vec2(1, 2)}},
        {"10,20,30,40,50", {Vec2(10, 20), Vec2(30, 40)}},
        {"-5,7,0,0", {Vec2(-5, 7), Vec2(0, 0)}},
    };
    auto* item = PolygonMenuItem::create();
    // Starts with two points so that the first row, the empty text, proves that a new list
    // replaces the old one instead of adding to it.
    item->setPointList("9,9,9,9");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        item->setPointList(c.text);
        EXPECT_EQ(item->getPointList(), c.points);
    }
    // Four corners of a square with sides of 100. The point (50, 50) is its middle, while (150,
    // 50) is level with it but beyond the right edge at x = 100.
    item->setPointList("0,0,100,0,100,100,0,100");
    EXPECT_TRUE(item->containsPoint(Vec2(50, 50)));
    EXPECT_FALSE(item->containsPoint(Vec2(150, 50)));
}

// Adds a text field to the scene for each test. Which field has the keyboard is held statically by
// TextFieldTTF, not by the fixture, so it has to be released between tests.
class CursorTextFieldTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        field = CursorTextField::textFieldWithPlaceHolder("Please enter your Gift Code", "Arial", 36);
        // At this size and position the field covers (480, 320) but not (100, 100), the two points
        // the tests use for inside and outside.
        field->setContentSize(engine::Size(500, 70));
        field->setPosition(480, 320);
        scene->addChild(field);
        t::stepFrames(1);
    }
    void TearDown() override {
        // Detaches while the scene and its field still exist; afterwards the static attachment
        // could refer to a field that is gone.
        if (engine::TextFieldTTF::getAttached()) engine::TextFieldTTF::getAttached()->detachWithIME();
        WidgetsTest::TearDown();
    }
    CursorTextField* field = nullptr;
};

TEST_F(CursorTextFieldTest, TapsInsideOpenAndOutsideCloseButMovedTapsDoNothing) {
    EXPECT_EQ(field->getTextField()->getPlaceHolder(), "Please enter your Gift Code");
    t::touchDown(Vec2(480, 320));
    // One unit of movement between press and release is enough for the touch not to count as a
    // tap, so the keyboard stays closed.
    t::touchUp(Vec2(481, 320));
    EXPECT_FALSE(field->getTextField()->isAttachedWithIME());

    t::tap(Vec2(480, 320));
    EXPECT_TRUE(field->getTextField()->isAttachedWithIME());
    EXPECT_TRUE(field->getCursor()->isVisible());

    t::touchDown(Vec2(100, 100));
    // The same rule holds outside the field, and even 0.6 of a unit is too much: the field stays
    // attached until the tap at a fixed point below.
    t::touchUp(Vec2(100, 100.6f));
    EXPECT_TRUE(field->getTextField()->isAttachedWithIME());

    t::tap(Vec2(100, 100));
    EXPECT_FALSE(field->getTextField()->isAttachedWithIME());
    EXPECT_FALSE(field->getCursor()->isVisible());
}

TEST_F(CursorTextFieldTest, StopsTakingTextAtTwentyBytesAndParksTheCursorWhenEmpty) {
    t::tap(Vec2(480, 320));
    engine::TextFieldTTF::typeText("ABCDEFGHIJKLMNOPQRS");  // 19 bytes: one more piece fits
    // The limit is compared with the length before a piece is added, not after. At 19 bytes the
    // field still accepts, and both letters go in, giving 21; the "V" then finds the limit passed
    // and is refused.
    engine::TextFieldTTF::typeText("TU");
    engine::TextFieldTTF::typeText("V");
    EXPECT_EQ(field->getString(), "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_GT(field->getCursor()->getPositionX(), 0);

    engine::TextFieldTTF::deleteBackward();
    EXPECT_EQ(field->getString(), "ABCDEFGHIJKLMNOPQRST");
    // Twenty bytes are left, so the last five deletions hit an empty field and must do no harm.
    for (int i = 0; i < 25; ++i) engine::TextFieldTTF::deleteBackward();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getCursor()->getPositionX(), 0);

    engine::TextFieldTTF::typeText("GIFT");
    field->reset();
    EXPECT_EQ(field->getString(), "");
}

TEST_F(WidgetsTest, TurnplateTurnsToItsSectorAndStrikesOncePerSector) {
    auto* wheel = ITurnplate::create();
    scene->addChild(wheel);
    EXPECT_EQ(wheel->getIndex(), 0.0f);
    // Twelve sectors make 30 degrees each. Two full turns and three sectors are 720 + 90 = 810
    // degrees, which at 240 degrees a second take 3.375 seconds.
    wheel->setDirectionAndPartition(1, 12);
    wheel->setAngularSpeed(240);
    std::vector<float> strikes;
    // No index on this wheel is negative, so -1 means that the completed handler has not run.
    float completedAt = -1;
    wheel->setStrikedHandler([&](ITurnplate*, float index) { strikes.push_back(index); });
    wheel->setCompletedHandler([&](ITurnplate*, float index) { completedAt = index; });
    wheel->start(2, 3.0f);
    EXPECT_FLOAT_EQ(wheel->getSpan(), 810.0f);
    EXPECT_FLOAT_EQ(wheel->getDuration(), 3.375f);
    // Stops just short of 3.375 seconds; the next 0.1 carries the wheel past its end.
    t::stepSeconds(3.3);
    EXPECT_EQ(completedAt, -1);
    t::stepSeconds(0.1);
    EXPECT_FLOAT_EQ(wheel->getRotation(), 810.0f);
    // The index counts sectors over the whole spin without wrapping at 12: 810 / 30 = 27.
    EXPECT_FLOAT_EQ(completedAt, 27.0f);
    ASSERT_EQ(strikes.size(), 27u);
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        EXPECT_EQ(static_cast<int>(strikes[i]), static_cast<int>(i));
        // A strike comes about halfway through a sector, not at its edge: near 0.5, 1.5 and so on
        // up to 26.5, which makes 27. The bound of 0.45 leaves room for rounding.
        EXPECT_GE(strikes[i] - static_cast<float>(i), 0.45f);
    }
}

TEST_F(WidgetsTest, TurnplateDisabledOrBackwardsObeysItsSettings) {
    auto* wheel = ITurnplate::create();
    scene->addChild(wheel);
    wheel->setPartition(8);
    wheel->setEnabled(false);
    wheel->start(1, 0);
    EXPECT_FALSE(wheel->isTurning());

    wheel->setEnabled(true);
    // Only the sign of the direction counts. Eight sectors of 45 degrees and a stop at 1 * 8 + 2.5
    // = 10.5 sectors give 472.5 degrees, turned backwards and not multiplied by three.
    wheel->setDirection(-3);
    wheel->setStopPosition(1, 2.5f);
    EXPECT_FLOAT_EQ(wheel->getStopPosition(), 10.5f);
    wheel->start();
    t::stepSeconds(3);
    EXPECT_FLOAT_EQ(wheel->getRotation(), -472.5f);
    // The index stays positive although the rotation is negative.
    EXPECT_FLOAT_EQ(wheel->getIndex(), 10.5f);

    wheel->setPartition(0);  // refused: the sectors stay as they were
    EXPECT_EQ(wheel->getPartition(), 8);
}

TEST_F(WidgetsTest, TurnplatePlacesItemsAroundItsRim) {
    auto* wheel = ITurnplate::create();
    wheel->setDirectionAndPartition(1, 4);
    auto* item = engine::Node::create();
    wheel->addItemHorizontal(item, 100, 1, 3);
    // The place is computed from an angle, so a tiny remainder is allowed where the exact value
    // would be zero.
    EXPECT_NEAR(item->getPositionX(), -100, 1e-3);
    EXPECT_NEAR(item->getPositionY(), 0, 1e-3);
    EXPECT_FLOAT_EQ(item->getRotation(), -90);
    auto* upright = engine::Node::create();
    wheel->addItemVertical(upright, 100, 1, 3);
    // Same place on the rim, but a quarter turn away from the horizontal item: 180 and -90
    // describe directions 90 degrees apart.
    EXPECT_FLOAT_EQ(upright->getRotation(), 180);
}

TEST_F(WidgetsTest, LabelAtlasExtendedTakesGlyphsInTheOrderOfItsMap) {
    // At 10 by 20 a glyph, 60 by 40 holds two rows of six, exactly the twelve characters of the
    // map.
    auto* texture = engine::Texture2D::create("digits.png", 60, 40, engine::PixelFormat::RGBA8888);
    auto* label = LabelAtlasExtended::createWithTexture("", texture, "9876543210,K", 10, 20);
    ASSERT_NE(label, nullptr);
    label->setString("1,K?");
    // Four characters of width 10; the unknown '?' still takes its place in the line.
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 20));
    const auto& quads = label->quads();
    // Six glyphs per row: '1' is glyph 8 (row 1, column 2), ',' glyph 10, 'K' glyph 11.
    EXPECT_EQ(quads[0].texture, engine::Rect(20, 20, 10, 20));
    EXPECT_EQ(quads[1].texture, engine::Rect(40, 20, 10, 20));
    EXPECT_EQ(quads[2].texture, engine::Rect(50, 20, 10, 20));
    EXPECT_EQ(quads[2].vertices, engine::Rect(20, 0, 10, 20));
    EXPECT_EQ(quads[3].color.a, 0);  // not in the map: a blank
    label->setTag(7);
    EXPECT_EQ(label->getDescription(), "<LabelAtlasExtended | Tag = 7, Label = '1,K?'>");
}

}  // namespace
