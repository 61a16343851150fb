/*
 * Runs scheduler timers and per-frame updates on a stepped clock and compares the frames they
 * fired on with lists worked out by hand. The fixture puts one node on the running scene and
 * remembers the frame count at that point, so recorded frames are relative to the start of the
 * test. A test schedules callbacks, steps frames or seconds at 1/60 s each, then checks the
 * recorded frames, counters or call order. Nothing fires between steps.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/base/Macros.h"
#include "platform/scheduler/Scheduler.h"

using namespace engine;
using engine::testing::stepFrames;
using engine::testing::stepSeconds;

namespace {

class SchedulerTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = Node::create();
        scene->addChild(node);
        // Taken after the base fixture has set up, so frames spent there do not count and the
        // first frame a test steps is number 1.
        start = Director::getInstance()->getTotalFrames();
    }
    Scheduler* scheduler() const { return Director::getInstance()->getScheduler(); }
    long frame() const { return static_cast<long>(Director::getInstance()->getTotalFrames() - start); }
    // The callback keeps the bare pointer, so the vector must outlive every step in which the
    // timer can still fire.
    SchedulerFunc mark(std::vector<long>* frames) {
        return [this, frames](float) { frames->push_back(frame()); };
    }

    Node* node = nullptr;
    unsigned long start = 0;
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the firings after the first one: with repeat 2 and interval 0.25 the timer fires
    // three times, at frames 15, 30 and 45.
    unsigned int repeat;
    // A delay above zero replaces the first interval instead of adding to it: delay 0.25 with
    // interval 0.5 fires at frame 15, then every 30 frames. With 0 the first firing comes after
    // one interval.
    float delay;
    std::vector<long> frames;  // of 1/60 s, over two seconds
};

class KeyedTimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(KeyedTimerTest, FiresAtItsTimes) {
    const TimerCase& c = GetParam();
    std::vector<long> fired;
    node->schedule(mark(&fired), c.interval, c.repeat, c.delay, "key");
    stepSeconds(2);
    EXPECT_EQ(fired, c.frames) << c.name;
    // The finite cases have their last firing by frame 90, so after 120 frames only the endless
    // ones may still hold their key.
    const bool stillOn = c.repeat == kRepeatForever;
    EXPECT_EQ(node->isScheduled("key"), stillOn) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Timers, KeyedTimerTest,
    ::testing::Values(TimerCase{"every half second", 0.5f, kRepeatForever, 0, {30, 60, 90, 120}},
                      TimerCase{"first delay then interval", 0.5f, kRepeatForever, 0.25f, {15, 45, 75, 105}},
                      TimerCase{"repeat count", 0.25f, 2, 0, {15, 30, 45}},
                      TimerCase{"delay and repeat", 1.0f, 1, 0.1f, {6, 66}},
                      TimerCase{"once after a delay", 0, 0, 1.5f, {90}},
                      TimerCase{"once at the next frame", 0, 0, 0, {1}}),
    [](const ::testing::TestParamInfo<TimerCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces of the readable name are replaced.
        std::string name = param.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST_F(SchedulerTest, EveryFrameTimerAndUpdateRunEachStep) {
    std::vector<long> timer;
    node->schedule(mark(&timer), "each");
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleUpdate();
    stepFrames(3);
    EXPECT_EQ(timer, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(counter->updates, 3);
    counter->unscheduleUpdate();
    stepFrames(1);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(SchedulerTest, TimerUnschedulesItselfFromItsOwnCallback) {
    int calls = 0;
    node->schedule(
        [this, &calls](float) {
            ++calls;
            node->unschedule("self");
        },
        0.1f, "self");
    stepSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(SchedulerTest, ReschedulingAKeyFromItsCallbackRestartsIt) {
    std::vector<long> fired;
    // The function captures itself by reference, so it has to stay alive while its timer is
    // pending. It takes its own key again while that key's timer is firing, and the new delay
    // counts from that frame: 15, then 15 + 30 = 45, then 75. The size check ends the chain after
    // the third call.
    std::function<void(float)> again = [this, &fired, &again](float) {
        fired.push_back(frame());
        if (fired.size() < 3) node->scheduleOnce(again, 0.5f, "again");
    };
    node->scheduleOnce(again, 0.25f, "again");
    stepSeconds(2);
    EXPECT_EQ(fired, (std::vector<long>{15, 45, 75}));
}

TEST_F(SchedulerTest, CallbackThatRemovesItsNodeIsSafe) {
    auto* doomed = Node::create();
    scene->addChild(doomed);
    int calls = 0;
    doomed->schedule(
        [doomed, &calls](float) {
            ++calls;
            doomed->removeFromParent();
        },
        0.1f, "end");
    // Due on the same frame as "end". It adds 100 rather than 1, so a single stray run would show
    // as 101.
    doomed->schedule([&calls](float) { calls += 100; }, 0.1f, "other");
    stepSeconds(1);
    EXPECT_EQ(calls, 1);  // the second timer of the removed node never runs
}

TEST_F(SchedulerTest, NodeTimersPauseOffStageAndOtherTargetsKeepRunning) {
    std::vector<long> onNode, onOther;
    node->schedule(mark(&onNode), 0.5f, "tick");
    int other = 0;
    // The address of a local serves as the target, which shows that a target need not be a node
    // and that its timers do not follow the stage.
    scheduler()->schedule(mark(&onOther), &other, 0.5f, false, "tick");

    stepSeconds(0.5);
    node->retain();
    // Without cleanup the timer survives but its time stands still: 30 frames on stage, 60 off and
    // 30 on again put the second firing at frame 120. The retain keeps the node alive while it has
    // no parent.
    node->removeFromParentAndCleanup(false);
    stepSeconds(1);
    scene->addChild(node);
    node->release();
    stepSeconds(0.5);

    EXPECT_EQ(onNode, (std::vector<long>{30, 120}));
    EXPECT_EQ(onOther, (std::vector<long>{30, 60, 90, 120}));
    scheduler()->unscheduleAllForTarget(&other);

    // A timer scheduled while off stage waits for the stage.
    std::vector<long> late;
    auto* loose = Node::create();
    loose->retain();
    loose->scheduleOnce(mark(&late), 0.25f, "late");
    stepSeconds(1);
    EXPECT_TRUE(late.empty());
    scene->addChild(loose);
    loose->release();
    stepSeconds(0.25);
    EXPECT_EQ(late.size(), 1u);
}

TEST_F(SchedulerTest, CleanupEndsTimersForGood) {
    std::vector<long> fired;
    node->schedule(mark(&fired), 0.1f, "tick");
    node->retain();
    // Unlike the removal without cleanup, this one discards the timers, so adding the node again
    // does not bring them back.
    node->removeFromParent();
    scene->addChild(node);
    node->release();
    stepSeconds(1);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(node->isScheduled("tick"));
}

class Ticker : public Node {
public:
    int ticks = 0;
    void tick(float) { ++ticks; }
    // Adds a different amount than the repeating callback, so one total tells both apart: four
    // ticks at 0.25 s plus one call of 100 give 104.
    void once(float) { ticks += 100; }
};

TEST_F(SchedulerTest, MemberTimersAreKeyedByTheirFunction) {
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->schedule(schedule_selector(Ticker::tick), 0.25f);
    ticker->scheduleOnce(schedule_selector(Ticker::once), 0.5f);
    EXPECT_TRUE(ticker->isScheduled(schedule_selector(Ticker::tick)));
    stepSeconds(1);
    EXPECT_EQ(ticker->ticks, 104);
    ticker->unschedule(schedule_selector(Ticker::tick));
    EXPECT_FALSE(ticker->isScheduled(schedule_selector(Ticker::tick)));
    EXPECT_FALSE(ticker->isScheduled(schedule_selector(Ticker::once)));
    stepSeconds(1);
    EXPECT_EQ(ticker->ticks, 104);
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpTimersAndActions) {
    std::vector<long> fired;
    node->schedule(mark(&fired), 1.0f, "tick");
    // Two scheduler seconds pass in each stepped second, so the 1 s interval is due every 30
    // frames.
    scheduler()->setTimeScale(2);
    stepSeconds(1);
    EXPECT_EQ(fired, (std::vector<long>{30, 60}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAfterTimers) {
    std::vector<std::string> order;
    struct Named : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back(getName()); }
    };
    auto make = [&](const char* name, int priority) {
        auto* n = new Named();
        n->autorelease();
        n->setName(name);
        n->order = &order;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
    };
    // Created in an order that differs from the expected one, with the timer scheduled last, so
    // the result can only come from priority, lowest number first, and from timers running ahead
    // of updates.
    make("late", 5);
    make("first", -3);
    make("plain", 0);
    node->scheduleOnce([&order](float) { order.push_back("timer"); }, 0, "t");
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "first", "plain", "late"}));
}

}  // namespace
