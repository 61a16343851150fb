/*
 * Runs actions on a node in a live scene, advances the director by frames of 1/60 s and checks
 * what the actions have done by a given frame. Progress is observed in three ways: a recording
 * action logs the values it is updated with, callbacks log the frame they ran in, and node
 * properties are read between steps. The easing tests are the exception, since they feed progress
 * in by hand and step no frames. Expected values therefore follow from durations turned into frame
 * counts, so a change to the frame length would shift most of them.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animate.h"
#include "platform/actions/CardinalSplineTo.h"
#include "platform/actions/ProgressActions.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"

using namespace engine;
using engine::testing::stepFrames;
using engine::testing::stepSeconds;

namespace {

// An interval action that writes down every progress it is given.
class Recorder : public ActionInterval {
public:
    // The log is borrowed, so the vector has to outlive the action and its clones. The action
    // itself is autoreleased and lives on only while something such as a running node retains it.
    static Recorder* create(float duration, std::vector<float>* log) {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->log_ = log;
        r->autorelease();
        return r;
    }
    // A clone writes to the same log as its source, so the two would interleave their values if
    // they ran together.
    Recorder* clone() const override { return create(getDuration(), log_); }
    // Reversing just copies: the log still receives rising progress, not progress from 1 down to
    // 0.
    Recorder* reverse() const override { return clone(); }
    void update(float t) override { log_->push_back(t); }

private:
    std::vector<float>* log_ = nullptr;
};

class ActionsTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The node has to be in the scene, because actions on a node off stage do not advance.
        node = Node::create();
        scene->addChild(node);
    }
    // Logs the text with the number of the frame in which the callback runs, such as "a@30". The
    // entry is made at run time, not when the action is created, and the fixture must still exist
    // then.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { calls.push_back(what + "@" + std::to_string(frame())); });
    }
    unsigned long frame() const { return Director::getInstance()->getTotalFrames() - startFrame; }
    // Call this before running the actions, so that the first frame stepped afterwards counts as
    // 1. Without it the numbers would count from the director's own total.
    void startClock() { startFrame = Director::getInstance()->getTotalFrames(); }

    Node* node = nullptr;
    std::vector<std::string> calls;
    unsigned long startFrame = 0;
};

TEST_F(ActionsTest, IntervalActionEndsWithAnUpdateAtExactlyOne) {
    std::vector<float> progress;
    node->runAction(Recorder::create(0.5f, &progress));
    // 29 frames are about 0.483 s of the 0.5 s, so the action is one frame short of its end.
    stepFrames(29);
    ASSERT_EQ(progress.size(), 29u);
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    stepFrames(1);  // 30 frames of 1/60 s make the half second
    ASSERT_EQ(progress.size(), 30u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A finished action is no longer updated, so further frames must leave the log as it was.
    stepFrames(5);
    EXPECT_EQ(progress.size(), 30u);
}

TEST_F(ActionsTest, ABigStepJumpsStraightToTheEnd) {
    std::vector<float> progress;
    node->runAction(Recorder::create(0.5f, &progress));
    // One step of four times the duration has to give a single update, limited to 1 and not 4,
    // with no intermediate values.
    Director::getInstance()->mainLoop(2.0f);
    EXPECT_EQ(progress, std::vector<float>{1.0f});
}

TEST_F(ActionsTest, SequenceOfInstantActionsRunsInOneStep) {
    startClock();
    node->runAction(Sequence::create(note("a"), note("b"), Show::create(), note("c"), nullptr));
    stepFrames(1);
    // All the entries carry frame 1: an instant part uses up no time, so the sequence moves on to
    // the next part within the same step. The Show between the callbacks must not cost a frame
    // either.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(2);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionsTest, SequenceRunsEachPartAfterThePrevious) {
    startClock();
    node->runAction(Sequence::create(DelayTime::create(0.5f), note("a"), DelayTime::create(0.25f), note("b"),
                                     MoveBy::create(0.25f, Vec2(60, 0)), note("c"), nullptr));
    stepSeconds(1.0);
    // The parts last 30, 15 and 15 frames, and each callback runs in the frame in which the part
    // before it ends, hence 30, 45 and 60. A frame lost at each change of part would show up as
    // later numbers.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@30", "b@45", "c@60"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverRestartTheirAction) {
    startClock();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), note("r"), nullptr), 3));
    auto* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.25f), note("f"), nullptr));
    node->runAction(forever);
    stepSeconds(1.0);
    // 0.1 s is 6 frames, so the three repeats end at 6, 12 and 18. 0.25 s is 15 frames, so the
    // endless one fires at 15, 30, 45 and 60. Each round starts where the previous one ended,
    // without drift.
    EXPECT_EQ(calls, (std::vector<std::string>{"r@6", "r@12", "f@15", "r@18", "f@30", "f@45", "f@60"}));
    // Only the endless action is left, as the counted one finished in frame 18.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(forever->isDone());
}

TEST_F(ActionsTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.0f), nullptr));
    stepSeconds(0.5);
    // The shorter part is already complete here while the move is halfway, so the parts keep their
    // own durations instead of being stretched to a common one.
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One curve with a sample point: at progress `t` the wrapped action should be given `expected`.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float t;
    float expected;
};

class EaseTest : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, CurveMatchesItsFormula) {
    const EaseCase& c = GetParam();
    // Both ends are checked for each curve because an eased action must still start at 0 and
    // finish at 1. The sample point between them is what tells the curves apart.
    for (const auto& [t, expected] : {std::pair{0.0f, 0.0f}, std::pair{c.t, c.expected}, std::pair{1.0f, 1.0f}}) {
        std::vector<float> seen;
        ActionInterval* ease = c.wrap(Recorder::create(1.0f, &seen));
        // The ease is started and updated directly, without runAction, so no frame step adds
        // updates of its own and the inner recorder logs exactly one value: the eased progress.
        ease->startWithTarget(node);
        ease->update(t);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NEAR(seen[0], expected, 1e-4) << c.name << " at " << t;
    }
}

const float kPi = std::numbers::pi_v<float>;

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(
        EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 1 - std::cos(kPi / 4)},
        EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, std::sin(kPi / 4)},
        EaseCase{"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f,
                 0.5f * (1 - std::cos(kPi / 4))},
        EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f,
                 0.25f * (2.70158f * 0.5f - 1.70158f)},
        EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f,
                 0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
        EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f,
                 std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * kPi / 0.3f) + 1},
        EaseCase{"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.3f); }, 0.5f,
                 -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 2 * kPi / 0.3f)},
        EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f,
                 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        EaseCase{"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.2f,
                 1 - (7.5625f * (0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f)},
        EaseCase{"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.5f, 1.0f / 32},
        EaseCase{"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f,
                 1 - 1.0f / 32},
        EaseCase{"RateIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.5f, 0.25f},
        EaseCase{"RateOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.25f, 0.5f},
        EaseCase{"RateInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f, 0.125f},
        EaseCase{"CubicIn", [](ActionInterval* a) { return EaseCubicActionIn::create(a); }, 0.5f, 0.125f}),
    [](const ::testing::TestParamInfo<EaseCase>& param) { return std::string(param.param.name); });

TEST_F(ActionsTest, EasedActionEndsWhereTheInnerOneEnds) {
    // The curve is at about 1.088 at half time, which puts x near 108.8, beyond the target. The
    // last update is at exactly 1, so the overshoot leaves nothing behind.
    node->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(100, 0))));
    stepSeconds(0.25);
    EXPECT_GT(node->getPositionX(), 100);  // overshoots on the way
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

// An action lasting one second, the property it changes, and the value of that property after half
// a second and at the end. The values assume the start state that the test sets before running the
// action.
struct PropertyCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<float(Node*)> read;
    float atHalf;
    float atEnd;
};

class PropertyActionTest : public ActionsTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyActionTest, ChangesThePropertyOverTime) {
    const PropertyCase& c = GetParam();
    // These start values are part of the expectations below: a move to x = 110 from 10 is at 60
    // halfway, and 350 degrees makes the short way to 10 cross the full turn.
    node->setPosition(Vec2(10, 20));
    node->setRotation(350);
    node->setOpacity(255);
    node->runAction(c.make());
    stepSeconds(0.5);
    // The wide tolerance allows for properties stored as whole numbers: an opacity halfway from
    // 255 to 0 is 127.5 but reads as 127. The end value has to be met closely.
    EXPECT_NEAR(c.read(node), c.atHalf, 0.51f) << c.name;
    stepSeconds(0.5);
    EXPECT_NEAR(c.read(node), c.atEnd, 1e-3) << c.name;
}

// JumpBy peaks halfway, 40 above the start at 20. The Bezier y at half time is 20/8 + 3 * 100/8 +
// 3 * 100/8 + 20/8 = 80. RotateTo goes up by 20 degrees and ends at 370, so the angle is not
// wrapped back to 10.
INSTANTIATE_TEST_SUITE_P(
    Actions, PropertyActionTest,
    ::testing::Values(
        PropertyCase{"MoveTo", [] { return MoveTo::create(1, Vec2(110, 20)); }, [](Node* n) { return n->getPositionX(); },
                     60, 110},
        PropertyCase{"MoveBy", [] { return MoveBy::create(1, Vec2(0, -20)); }, [](Node* n) { return n->getPositionY(); },
                     10, 0},
        PropertyCase{"JumpBy", [] { return JumpBy::create(1, Vec2(100, 0), 40, 1); },
                     [](Node* n) { return n->getPositionY(); }, 60, 20},
        PropertyCase{"BezierTo",
                     [] { return BezierTo::create(1, BezierConfig{{110, 20}, {10, 100}, {110, 100}}); },
                     [](Node* n) { return n->getPositionY(); }, 80, 20},
        PropertyCase{"ScaleBy", [] { return ScaleBy::create(1, 3); }, [](Node* n) { return n->getScale(); }, 2, 3},
        PropertyCase{"RotateTo the short way", [] { return RotateTo::create(1, 10); },
                     [](Node* n) { return n->getRotation(); }, 360, 370},
        PropertyCase{"RotateBy", [] { return RotateBy::create(1, -90); }, [](Node* n) { return n->getRotation(); },
                     305, 260},
        PropertyCase{"FadeOut", [] { return FadeOut::create(1); },
                     [](Node* n) { return static_cast<float>(n->getOpacity()); }, 127, 0},
        PropertyCase{"TintTo", [] { return TintTo::create(1, 255, 0, 255); },
                     [](Node* n) { return static_cast<float>(n->getColor().g); }, 127, 0}),
    [](const ::testing::TestParamInfo<PropertyCase>& param) {
        // Test names may not contain spaces, so "RotateTo the short way" becomes
        // "RotateTo_the_short_way".
        std::string name = param.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ActionsTest, StopByTagAndLookUpByTag) {
    Action* move = MoveBy::create(1, Vec2(100, 0));
    move->setTag(5);
    node->runAction(move);
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getActionByTag(5), move);
    EXPECT_EQ(node->getActionByTag(6), nullptr);
    stepSeconds(0.5);
    // Stopping leaves the node where the action had brought it: x stays at 50, neither finished
    // nor put back, while the untagged scale runs on to its end.
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepSeconds(0.5);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOffStage) {
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    stepSeconds(0.5);
    // The extra reference keeps the node alive while it has no parent. It is given back only once
    // the scene holds the node again.
    node->retain();
    // Passing false keeps the actions: they pause with 0.5 s left and go on from there after the
    // node returns. With cleanup they would be stopped.
    node->removeFromParentAndCleanup(false);
    stepSeconds(2);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    scene->addChild(node);
    node->release();
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);

    // An action started off stage waits for the stage too.
    auto* loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
    stepSeconds(1);
    EXPECT_EQ(loose->getPositionY(), 0);
    scene->addChild(loose);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(loose->getPositionY(), 10);
}

TEST_F(ActionsTest, RemovalWithCleanupStopsActionsAndRemoveSelfEndsTheNode) {
    // This local counter hides the fixture's list of the same name.
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&calls] { ++calls; }), nullptr));
    auto* child = Node::create();
    scene->addChild(child);
    child->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
    // Removed before any frame is stepped, so the callback due after 0.5 s never runs. The other
    // child removes itself after 0.25 s, which leaves the scene empty.
    node->removeFromParent();
    stepSeconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, ActionStartedDuringAFrameLastsItsDurationFromThen) {
    // Started from a timer in frame 1: it must not take that frame's delta as its own.
    std::vector<float> progress;
    node->scheduleOnce([this, &progress](float) { node->runAction(Recorder::create(0.1f, &progress)); }, 0, "start");
    // An empty log after the timer's own frame shows that the new action was not updated in it.
    // Its 0.1 s then take the six frames that follow, and the last of them brings progress 1.
    stepFrames(1);
    EXPECT_TRUE(progress.empty());
    stepFrames(6);
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(ActionsTest, SpeedAndBlink) {
    // At double speed the one-second move is done after half a second, so the action still counted
    // at that point is the blink.
    node->runAction(Speed::create(MoveBy::create(1, Vec2(100, 0)), 2));
    node->runAction(Blink::create(1, 2));
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepSeconds(0.5);
    EXPECT_TRUE(node->isVisible());  // the blink gives the visibility back
}

TEST_F(ActionsTest, AnimateShowsEachFrameFromItsStartTime) {
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) {
        auto* texture = Texture2D::create("t" + std::to_string(i), 10, 10, PixelFormat::RGBA8888);
        auto* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 10, 10));
        // Registering comes first, because the sprite below is created by looking up this name. It
        // is also the name the frame reports in the checks.
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, "loading_" + std::to_string(i) + ".png");
        frames.push_back(frame);
    }
    auto* sprite = Sprite::createWithSpriteFrameName("loading_0.png");
    scene->addChild(sprite);
    sprite->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.5f))));
    // The times are steps, not positions: they add up to 0.25, 0.75, 1.25, 1.75, 2.25 and 3.0 s. A
    // round lasts 4 * 0.5 = 2 s, so 2.25 is back in frame 0, and 3.0 is 1.0 into the second round,
    // exactly where frame 2 starts.
    const std::pair<double, const char*> expected[] = {
        {0.25, "loading_0.png"}, {0.5, "loading_1.png"}, {0.5, "loading_2.png"},
        {0.5, "loading_3.png"},  {0.5, "loading_0.png"}, {0.75, "loading_2.png"}};
    for (const auto& [seconds, name] : expected) {
        stepSeconds(seconds);
        EXPECT_EQ(sprite->getSpriteFrame()->getName(), name);
    }
}

TEST_F(ActionsTest, CardinalSplinePassesThroughItsPoints) {
    auto* points = PointArray::create();
    for (const Vec2& p : {Vec2(0, 0), Vec2(100, 50), Vec2(200, 0), Vec2(300, 80)}) points->addControlPoint(p);
    // Four points make three segments of 0.3 s each, so every step in the loop ends on a control
    // point. The first point is where the node already stands.
    node->runAction(CardinalSplineTo::create(0.9f, points, 0));
    for (const Vec2& p : {Vec2(100, 50), Vec2(200, 0), Vec2(300, 80)}) {
        stepSeconds(0.3);
        EXPECT_NEAR(node->getPositionX(), p.x, 1e-2);
        EXPECT_NEAR(node->getPositionY(), p.y, 1e-2);
    }
}

TEST_F(ActionsTest, ProgressActionsDriveAProgressTimer) {
    auto* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    scene->addChild(bar);
    // The first part climbs from 0 to 80, so it is at 40 after a quarter second. The second starts
    // from its own 100 whatever the first left, and is at 50 halfway down.
    bar->runAction(Sequence::create(ProgressTo::create(0.5f, 80), ProgressFromTo::create(0.5f, 100, 0), nullptr));
    stepSeconds(0.25);
    EXPECT_NEAR(bar->getPercentage(), 40, 1e-3);
    stepSeconds(0.25);  // the first has had its last update (80) and the second its first
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    stepSeconds(0.25);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(ActionsTest, ReversesUndoTheirAction) {
    // The reversed move goes by (-30, -40), which brings the node back to its start.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 40)), MoveBy::create(0.5f, Vec2(30, 40))->reverse(),
                                     nullptr));
    stepSeconds(1);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    // A move to an absolute point does not know where it will start from, so it has no reverse and
    // returns null.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
}

}  // namespace
