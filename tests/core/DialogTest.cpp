/*
 * Checks how dialogs open, close, darken what lies behind them and block touches, by stepping the
 * director in virtual time. Most tests share one scale dialog and a node behind it that counts the
 * taps reaching it. They call show, dismiss or a change of parent at a chosen moment of an
 * animation, step on, then read the scale, the parent and the callback counts. Opening takes 0.4 s
 * and closing 0.3 s, which is where the waiting times come from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/dialog/ScaleDialog.h"
#include "core/dialog/SlideDialog.h"
#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"

namespace {

using engine::Director;

// Counts finished openings and then passes the call on, so the base class still completes its own
// end of the animation.
class TestScaleDialog : public ScaleDialog {
public:
    static TestScaleDialog* create(engine::Node* parent, int zOrder) { return createDialog<TestScaleDialog>(parent, zOrder); }
    void onShowActionFinished() override {
        ++showsFinished;
        ScaleDialog::onShowActionFinished();
    }
    int showsFinished = 0;
};

class TestSlideDialog : public SlideDialog {
public:
    static TestSlideDialog* create(engine::Node* parent, int zOrder) { return createDialog<TestSlideDialog>(parent, zOrder); }
};

constexpr float kFrame = 1.0f / 60;

// A 960 x 640 screen whose scene has a touchable layer behind one dialog at the dialog z-order.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        Director* director = Director::getInstance();
        view = engine::GLView::create("test");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        behind = engine::Node::create();
        scene->addChild(behind);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener is ordered by the scene graph, so a dialog
        // drawn above this node gets the touch first and can keep it from being counted.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++tapsBehind;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);
        dialog = TestScaleDialog::create(scene, 600);
        // A finished dismissal takes the dialog off its parent, which may hold the only other
        // reference; this one keeps it valid for the checks afterwards, and TearDown gives it
        // back.
        dialog->retain();
        dialog->afterDismissCallback = [this](engine::Node* node) {
            ++dismissals;
            // Notes whether the dialog still has its parent at the moment the callback runs.
            attachedDuringCallback = node->getParent() != nullptr;
        };
        step(1);
    }
    void TearDown() override {
        dialog->release();
        Director::getInstance()->reset();
    }

    static void step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
    }
    // Adding a half rounds to the nearest frame; a plain cast could lose one where the division
    // lands just under a whole number.
    static void seconds(float s) { step(static_cast<int>(s / kFrame + 0.5f)); }

    static void tap() { engine::testing::tap(engine::Vec2(480, 320)); }

    // Counts how often this dialog appears among the children, so a double attachment shows as 2.
    int childCount(engine::Node* parent) const {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) count += child == dialog ? 1 : 0;
        return count;
    }

    float contentScale() const { return dialog->getContentNode()->getScale(); }

    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* behind = nullptr;
    TestScaleDialog* dialog = nullptr;
    int tapsBehind = 0;
    int dismissals = 0;
    bool attachedDuringCallback = false;
};

TEST(ScaleDialogCurveTest, ShowOvershootsAndDismissDips) {
    // A value above 1 means the opening grows past full size, and one below 0 means the closing
    // first moves the wrong way.
    const struct { float (*curve)(float); float t; float expected; float tolerance; } cases[] = {
        {&ScaleDialog::showCurve, 0.0f, 0.0f, 1e-6f},
        {&ScaleDialog::showCurve, 0.47f, 1.0986f, 2e-4f},
        {&ScaleDialog::showCurve, 1.0f, 1.0f, 1e-6f},
        {&ScaleDialog::dismissCurve, 0.0f, 0.0f, 1e-6f},
        {&ScaleDialog::dismissCurve, 0.23f, -0.0619f, 2e-4f},
        {&ScaleDialog::dismissCurve, 1.0f, 1.0f, 1e-6f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, c.tolerance) << c.t;
    float peak = 0;
    float dip = 0;
    // Sampling in steps of 0.001 confirms that the points at 0.47 and 0.23 are the extremes of the
    // curves.
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, ScaleDialog::showCurve(i / 1000.0f));
        dip = std::min(dip, ScaleDialog::dismissCurve(i / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.0986f, 2e-4f);
    EXPECT_NEAR(dip, -0.0619f, 2e-4f);
}

TEST_F(DialogTest, ContentFollowsTheCurvesInVirtualTime) {
    dialog->show();
    EXPECT_FLOAT_EQ(contentScale(), 0.0f);
    // One long frame lands on the chosen point of the animation, here 47 % of 0.4 s, where the
    // curve peaks.
    step(1, 0.4f * 0.47f);
    EXPECT_NEAR(contentScale(), 1.0986f, 1e-3f);
    step(1, 0.4f * 0.53f);
    EXPECT_FLOAT_EQ(contentScale(), 1.0f);
    EXPECT_FALSE(dialog->isAnimating());

    // The dismissal takes three quarters of the time and first swells by about 6 %.
    dialog->dismiss();
    step(1, 0.3f * 0.23f);
    // The closing scale is 1 minus the curve, so the dip of -0.0619 becomes 1.0619.
    EXPECT_NEAR(contentScale(), 1.0619f, 1e-3f);
    EXPECT_EQ(dialog->getParent(), scene);
    step(1, 0.3f * 0.77f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(DialogTest, ShowTwiceAttachesOnce) {
    dialog->show();
    seconds(0.1f);
    const float partway = contentScale();
    dialog->show();
    EXPECT_EQ(childCount(scene), 1);
    // A second show during the opening must not restart it, so the scale stays where it was.
    EXPECT_FLOAT_EQ(contentScale(), partway);
    seconds(0.4f);
    EXPECT_EQ(dialog->showsFinished, 1);
    EXPECT_FLOAT_EQ(contentScale(), 1.0f);
    EXPECT_EQ(dialog->getLocalZOrder(), 600);
}

TEST_F(DialogTest, DismissDuringTheOpeningClosesFromTheCurrentScale) {
    dialog->show();
    seconds(0.1f);
    const float partway = contentScale();
    // Being well above 0 makes the check below meaningful: a jump to scale 0 would miss its
    // tolerance of 0.05.
    ASSERT_GT(partway, 0.2f);
    dialog->dismiss();
    EXPECT_TRUE(dialog->isDismissing());
    step(1);
    EXPECT_NEAR(contentScale(), partway, 0.05f);
    seconds(0.3f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(DialogTest, ShowDuringTheClosingReopensInPlace) {
    dialog->show();
    seconds(0.5f);
    dialog->dismiss();
    seconds(0.1f);
    dialog->show();
    EXPECT_FALSE(dialog->isDismissing());
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(childCount(scene), 1);
    // Unlike a dismissal, which goes on from the current scale, showing again restarts the opening
    // from zero while the dialog stays attached.
    EXPECT_FLOAT_EQ(contentScale(), 0.0f);
    seconds(1.0f);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_FLOAT_EQ(contentScale(), 1.0f);
    // The interrupted dismissal never finished, so its callback must not run, even a second later.
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(dialog->getMask()->getOpacity(), PlaneDialog::kMaskOpacity);
}

TEST_F(DialogTest, TouchesAreSwallowedUntilTheDismissalEnds) {
    tap();
    EXPECT_EQ(tapsBehind, 1);
    dialog->show();
    step(1);
    tap();
    dialog->dismiss();
    // Halfway through the closing the dialog still swallows touches; the next wait brings the
    // total to 0.35 s, past its end.
    seconds(0.15f);
    tap();
    EXPECT_EQ(tapsBehind, 1);
    seconds(0.2f);
    tap();
    EXPECT_EQ(tapsBehind, 2);
}

TEST_F(DialogTest, AfterDismissRunsOncePerFinishedDismissalAndNotOnReset) {
    // The second round shows that the callback stays set after it has run once.
    for (int round = 0; round < 2; ++round) {
        dialog->show();
        seconds(0.5f);
        dialog->dismiss();
        dialog->dismiss();  // already dismissing
        seconds(0.5f);
    }
    EXPECT_EQ(dismissals, 2);
    // The callback comes before the dialog is taken off its parent, so it can still reach the
    // parent through the node.
    EXPECT_TRUE(attachedDuringCallback);

    dialog->show();
    seconds(0.1f);
    // Resetting in the middle of the opening detaches the dialog at once and forgets its parent.
    // It is not a dismissal, so the count stays at 2.
    dialog->resetParentAndzOrder();
    seconds(1.0f);
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    tap();
    EXPECT_EQ(tapsBehind, 1);
    // Without a stored parent it cannot be shown.
    dialog->show();
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(DialogTest, DismissOfADialogNotShownIsIgnored) {
    dialog->dismiss();
    seconds(0.5f);
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(DialogTest, DisabledMaskIsNeverTouched) {
    dialog->setMaskEnabled(false);
    // 77 is neither end of the fade, so any write by the opening or the closing would show.
    dialog->getMask()->setOpacity(77);
    dialog->show();
    seconds(0.5f);
    dialog->dismiss();
    seconds(0.1f);
    EXPECT_EQ(dialog->getMask()->getOpacity(), 77);
    EXPECT_FALSE(dialog->getMask()->isVisible());
}

TEST_F(DialogTest, MaskFadesInOverTheAnimationTime) {
    dialog->show();
    EXPECT_EQ(dialog->getMask()->getOpacity(), 0);
    seconds(0.2f);
    // Half of the 0.4 s gives half of 180. One frame changes the opacity by 7.5, so a tolerance of
    // 3 still catches a slipped frame.
    EXPECT_NEAR(dialog->getMask()->getOpacity(), 90, 3);
    seconds(0.3f);
    EXPECT_EQ(dialog->getMask()->getOpacity(), 180);
}

TEST_F(DialogTest, MovingToAnotherParentKeepsTheAnimation) {
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    dialog->show();
    seconds(0.1f);
    // Under the same parent only the order changes; the next call really moves the dialog, and it
    // must leave the scene's children.
    dialog->setParentAndzOrder(scene, 700);
    EXPECT_EQ(dialog->getLocalZOrder(), 700);
    dialog->setParentAndzOrder(other, 10);
    EXPECT_EQ(dialog->getParent(), other);
    EXPECT_EQ(childCount(scene), 0);
    seconds(0.4f);
    // The opening carries on across both moves and reports its end once.
    EXPECT_EQ(dialog->showsFinished, 1);
    EXPECT_FLOAT_EQ(contentScale(), 1.0f);
    EXPECT_EQ(dialog->getStoredParent(), other);
}

TEST_F(DialogTest, SlideDialogSlidesInAndBackOut) {
    TestSlideDialog* slide = TestSlideDialog::create(scene, 600);
    // Once dismissed, the dialog has no parent to keep it alive, yet its parent is read after
    // that; the release at the end balances this.
    slide->retain();
    slide->setSlidePosition(engine::Vec2(0, -640), engine::Vec2(0, 0));
    int closed = 0;
    slide->afterDismissCallback = [&](engine::Node*) { ++closed; };
    slide->show();
    // Showing places the content at its starting position at once, before a frame has passed.
    EXPECT_EQ(slide->getContentNode()->getPosition(), engine::Vec2(0, -640));
    seconds(0.2f);
    // A sine ease-out is past the middle at half time.
    EXPECT_GT(slide->getContentNode()->getPositionY(), -320.0f);
    seconds(0.25f);
    EXPECT_EQ(slide->getContentNode()->getPosition(), engine::Vec2(0, 0));
    slide->dismiss();
    // This rounds to 19 frames, about 0.317 s, just over the closing time.
    seconds(0.31f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(slide->getParent(), nullptr);
    slide->release();
}

TEST_F(DialogTest, RectIsTheContentSizeAroundThePosition) {
    dialog->setContentSize(engine::Size(400, 300));
    const engine::Rect rect = dialog->getRect();
    // The dialog sits at the screen's centre, so half its size is taken off each way, which puts
    // the corner at (280, 170).
    EXPECT_EQ(rect, engine::Rect(480 - 200, 320 - 150, 400, 300));
}

}  // namespace
