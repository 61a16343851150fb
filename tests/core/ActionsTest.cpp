/*
 * Checks the timed actions and the Bezier curves that ease them, by running them on a node and
 * advancing the director by hand. Callbacks write into locals of the test, which are compared
 * after a known number of frames, so the results depend on the time step passed in and not on real
 * time. The curve tests need no frames: they evaluate a curve, or the easing of an action built on
 * it, directly at chosen times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/actions/BezierAction.h"
#include "core/actions/BezierCurve.h"
#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/actions/DynamicNumber.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

using engine::Director;

// A running scene with one node to run actions on; frames are stepped by hand.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is one shared instance, so it is reset both before and after a test to keep
        // scenes and actions from carrying over.
        Director::getInstance()->reset();
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
        // One frame passes here, so the steps a test counts begin after the scene's first.
        Director::getInstance()->mainLoop();
    }
    void TearDown() override { Director::getInstance()->reset(); }

    static void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(dt);
    }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

TEST_F(ActionsTest, DelayFrameCallsOnTheStepAfterItsFrames) {
    for (int delay : {0, 1, 3}) {
        int calls = 0;
        int calledOnStep = 0;
        // The callback captures this variable by reference and the loop below advances it, so it
        // reads the number of the step in progress.
        int step = 0;
        node->runAction(DelayFrame::create(delay, [&] {
            ++calls;
            calledOnStep = step;
        }));
        // A delay of 3 calls on step 4 and a delay of 0 on step 1; the three steps left over would
        // reveal a second call.
        for (step = 1; step <= delay + 4; ++step) frames(1);
        EXPECT_EQ(calls, 1) << delay;
        EXPECT_EQ(calledOnStep, delay + 1) << delay;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << delay;
    }
}

TEST_F(ActionsTest, StoppedDelayFrameNeverCalls) {
    int calls = 0;
    auto* action = node->runAction(DelayFrame::create(2, [&] { ++calls; }));
    // With a delay of 2 the call is due on the third step, so this stops the action at the last
    // moment before it.
    frames(2);
    node->stopAction(action);
    frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, DelayCallFuncWaitsItsSeconds) {
    int calls = 0;
    node->runAction(DelayCallFunc::create(0.5f, [&] { ++calls; }));
    frames(29);  // 0.483 s
    EXPECT_EQ(calls, 0);
    // Now 31 frames, 0.517 s, have passed; the further second below shows that the call does not
    // repeat.
    frames(2);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1);

    // A clone waits just as long and calls the same function.
    node->runAction(DelayCallFunc::create(0.25f, [&] { ++calls; })->clone());
    // 14 frames are 0.233 s, just short of 0.25, and two more reach 0.267. Only the clone was run,
    // so the count rises by one.
    frames(14);
    EXPECT_EQ(calls, 1);
    frames(2);
    EXPECT_EQ(calls, 2);
}

// The start value 0 is not reported, and a value is reported only when the whole number changes. A
// step that covers the full duration goes straight to 3 without passing through 1 and 2, as does a
// duration of zero.
TEST_F(ActionsTest, IntNumberRollsThroughEachValueOnceThenEnds) {
    const struct { float duration; float dt; std::vector<int> values; } cases[] = {
        {1.0f, 1.0f / 60, {1, 2, 3}},
        {0.05f, 1.0f / 60, {1, 2, 3}},
        {3.0f, 0.5f, {1, 2, 3}},
        {0.05f, 0.5f, {3}},  // one step covers it all
        {0.0f, 1.0f / 60, {3}},
    };
    for (const auto& c : cases) {
        std::vector<int> values;
        int ends = 0;
        node->runAction(DynamicNumber<int>::create(
            c.duration, 0, 3, [&](int v) { values.push_back(v); },
            [&] {
                // The end callback must come after the last value has been delivered.
                ++ends;
                EXPECT_EQ(values.back(), 3);
            }));
        // The division is cut to a whole number, so the three extra frames make up for rounding
        // and give the zero duration frames to run in.
        frames(static_cast<int>(c.duration / c.dt) + 3, c.dt);
        EXPECT_EQ(values, c.values) << c.duration << " by " << c.dt;
        EXPECT_EQ(ends, 1) << c.duration;
    }
}

// With equal start and target there is no change to report, but the end callback still runs, so
// code waiting for it is not left hanging.
TEST_F(ActionsTest, NumberThatDoesNotMoveOnlyEnds) {
    int changes = 0;
    int ends = 0;
    node->runAction(DynamicNumber<int>::create(0.5f, 7, 7, [&](int) { ++changes; }, [&] { ++ends; }));
    frames(40);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(ActionsTest, FloatNumberEndsExactlyOnItsTarget) {
    std::vector<float> values;
    node->runAction(DynamicNumber<float>::create(0.5f, 1.0f, 0.4f, [&](float v) { values.push_back(v); }));
    frames(40);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 0.4f);
    // The strict comparison also rules out reporting the same value twice in a row.
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LT(values[i], values[i - 1]);
}

// The parameters are the control values, one more than the order. For {0, 1, 0} the curve is 2t(1
// - t), which gives 0.5 at the middle.
TEST_F(ActionsTest, BezierCurveValuesAtSamplePoints) {
    const struct { std::vector<float> params; float t; float expected; } cases[] = {
        {{0, 1}, 0.3f, 0.3f},
        {{0, 0, 1}, 0.5f, 0.25f},
        {{0, 0, 1}, 0.9f, 0.81f},
        {{2, 2, 2, 2}, 0.7f, 2.0f},
        {{0, 1, 0}, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        BezierCurve* curve = BezierCurve::create(c.params);
        EXPECT_NEAR(curve->get(c.t), c.expected, 1e-6) << c.params.size() << " at " << c.t;
        EXPECT_EQ(curve->getOrder(), static_cast<int>(c.params.size()) - 1);
    }
}

TEST_F(ActionsTest, BezierCurveOfHighOrderStaysExact) {
    // All control values 1: the binomials of order 12 must sum the weights back to 1.
    BezierCurve* curve = BezierCurve::create(std::vector<float>(13, 1.0f));
    for (float t : {0.1f, 0.5f, 0.8f}) EXPECT_NEAR(curve->get(t), 1.0f, 1e-5) << t;
}

TEST_F(ActionsTest, ReversedBezierCurveMirrorsIt) {
    BezierCurve* curve = BezierCurve::create(std::vector<float>{0.0f, 1.34395f, 1.1835f, 1.0557f, 1.0f, 1.0f});
    BezierCurve* back = curve->reverse();
    // Reversing mirrors the values as well as the time, so the result still runs from 0 to 1: at t
    // = 0 it is 0 + 1 - curve(1) = 0.
    for (float t : {0.0f, 0.2f, 0.47f, 1.0f}) EXPECT_NEAR(back->get(t), 0.0f + 1.0f - curve->get(1 - t), 1e-5) << t;
}

TEST_F(ActionsTest, BezierActionEasesTheInnerAction) {
    const float quadratic[] = {0, 0, 1};
    node->setPosition(0, 0);
    node->runAction(BezierAction::create(engine::MoveTo::create(1.0f, engine::Vec2(100, 0)), quadratic, 3));
    frames(30);  // half the time: t squared of the way
    // Around here one frame moves the node by about 1.7, so the tolerance of 0.5 would expose a
    // slip of a single frame.
    EXPECT_NEAR(node->getPositionX(), 25.0f, 0.5f);
    frames(31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, BezierActionComposesTwoCurves) {
    BezierCurve* outer = BezierCurve::create(std::vector<float>{0, 0, 1});   // u squared
    BezierCurve* inner = BezierCurve::create(std::vector<float>{0, 0.5f, 1});  // identity
    auto* action = BezierAction::create(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)), outer, inner);
    // The inner curve returns its input, so the result is the outer curve's alone: 0.5 squared.
    EXPECT_NEAR(action->ease(0.5f), 0.25f, 1e-6);
    auto* copy = action->clone();
    EXPECT_NEAR(copy->ease(0.5f), 0.25f, 1e-6);
    // Reversed: 1 - (1 - t)^2.
    auto* back = action->reverse();
    EXPECT_NEAR(back->ease(0.5f), 0.75f, 1e-6);

    auto* plain = BezierAction::create(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)), [](float t) { return t * 0.5f; });
    // A plain function is kept as it is on reversal: 0.8 gives 0.4, where mirroring it as a curve
    // would give 0.9.
    EXPECT_NEAR(plain->reverse()->ease(0.8f), 0.4f, 1e-6);
    plain->setBezierCurve(outer, nullptr);
    EXPECT_NEAR(plain->ease(0.5f), 0.25f, 1e-6);
}

}  // namespace
