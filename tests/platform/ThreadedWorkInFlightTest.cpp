// Work in flight and its hand-backs: straight to the engine queue normally; held, they reach the
// engine together once nothing is in flight, in the order the engine asked for the work, whatever
// order the threads finish in.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/director/Director.h"
#include "platform/scheduler/WorkInFlight.h"
#include "platform/testing/EngineDriver.h"

namespace {

using engine::WorkInFlight;
using Clock = std::chrono::steady_clock;

// Resets the engine around each test and collects what the hand-backs write, so a test can compare
// the whole sequence at once.
class ThreadedWorkInFlightTest : public ::testing::Test {
protected:
    void SetUp() override { engine::testing::resetEngine(); }
    void TearDown() override {
        // The hold is static and would outlast the test. It is let go before the reset, because
        // letting go queues whatever is still held.
        WorkInFlight::holdHandBacks(false);
        engine::testing::resetEngine();
    }
    // Makes a hand-back that writes its text when it runs, not when it is queued. It captures the
    // fixture, so it must not run after the test.
    std::function<void()> note(const std::string& what) {
        return [this, what] { seen.push_back(what); };
    }
    std::vector<std::string> seen;  // engine thread only
};

TEST_F(ThreadedWorkInFlightTest, WorkCountsFromItsBeginUntilItEndsHowever) {
    // The count is static, so the test measures from its value here instead of expecting zero.
    const int before = WorkInFlight::count();
    {
        // The three works end in three ways: by a hand-back, by end() without one, and by going
        // out of scope.
        WorkInFlight finished = WorkInFlight::begin();
        WorkInFlight ended = WorkInFlight::begin();
        WorkInFlight dropped = WorkInFlight::begin();
        EXPECT_EQ(WorkInFlight::count(), before + 3);
        finished.finish(note("reply"));
        ended.end();
        ended.end();  // once only
        // Three begun, less the finished and the ended one, leaves one; the second end() takes
        // nothing more off.
        EXPECT_EQ(WorkInFlight::count(), before + 1);
        // A move passes the work on without ending it: the source tests false, the count stays,
        // and the work ends when its new holder leaves the scope.
        WorkInFlight moved = std::move(dropped);
        EXPECT_FALSE(dropped);
        EXPECT_TRUE(moved);
        EXPECT_EQ(WorkInFlight::count(), before + 1);
    }
    EXPECT_EQ(WorkInFlight::count(), before);
}

TEST_F(ThreadedWorkInFlightTest, HandBacksThatAreNotHeldReachTheNextFrameAsTheyCome) {
    WorkInFlight first = WorkInFlight::begin();
    WorkInFlight second = WorkInFlight::begin();
    second.post(note("second: progress"));
    engine::testing::stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"second: progress"}));
    // The later work finishes first here, so the expected list shows the order of the calls and
    // not the order of asking.
    second.finish(note("second: done"));
    first.finish(note("first: done"));
    engine::testing::stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"second: progress", "second: done", "first: done"}));
}

TEST_F(ThreadedWorkInFlightTest, HeldHandBacksWaitForTheLastWorkThenGoInTheOrderTheWorkWasAskedFor) {
    WorkInFlight::holdHandBacks(true);
    WorkInFlight first = WorkInFlight::begin();
    WorkInFlight second = WorkInFlight::begin();
    WorkInFlight third = WorkInFlight::begin();
    third.post(note("third: progress"));
    third.finish(note("third: done"));
    second.finish(note("second: done"));
    // The first work is still open, so this frame brings none of the three hand-backs made so far.
    engine::testing::stepFrames(1);
    EXPECT_TRUE(seen.empty());
    first.post(note("first: progress"));
    // This ends the last work and lets everything go. The works are sorted by their begin, while
    // the hand-backs of one work keep their own order, so progress stays ahead of done.
    first.finish(note("first: done"));
    engine::testing::stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first: progress", "first: done", "second: done", "third: progress",
                                              "third: done"}));
}

TEST_F(ThreadedWorkInFlightTest, LettingGoOfTheHoldHandsOverWhatWasHeld) {
    WorkInFlight::holdHandBacks(true);
    WorkInFlight open = WorkInFlight::begin();
    WorkInFlight done = WorkInFlight::begin();
    done.finish(note("done"));
    // Another work is still in flight, so it is the end of the hold and not idleness that releases
    // the hand-back.
    WorkInFlight::holdHandBacks(false);
    engine::testing::stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"done"}));
    open.end();
}

TEST_F(ThreadedWorkInFlightTest, ADeliveryOfItsOwnIsUsedOnlyWhenNotHeld) {
    std::vector<std::string> delivered;
    // Notes that it was called and drops the function it is given, so "free" can't turn up in
    // seen.
    const WorkInFlight::Deliver deliver = [&delivered](std::function<void()>) { delivered.push_back("own"); };
    WorkInFlight free = WorkInFlight::begin();
    free.finish(note("free"), deliver);
    WorkInFlight::holdHandBacks(true);
    WorkInFlight held = WorkInFlight::begin();
    // While held, the own delivery is passed over: the hand-back waits like the others and reaches
    // seen through the engine. No other work is open, so this finish also releases it.
    held.finish(note("held"), deliver);
    engine::testing::stepFrames(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"own"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"held"}));
}

TEST_F(ThreadedWorkInFlightTest, ThreadsFinishingInAnyOrderHandBackInTheOrderOfAsking) {
    WorkInFlight::holdHandBacks(true);
    constexpr int kWorks = 8;
    std::vector<std::thread> threads;
    // Each work begins in the lambda's capture list, which is evaluated on this thread, so the
    // works are asked for in the order 0 to 7 however their threads are scheduled.
    for (int i = 0; i < kWorks; ++i) {
        // The later the work was asked for, the sooner its thread is done.
        threads.emplace_back([this, i, work = WorkInFlight::begin()]() mutable {
            // Work 0 sleeps 5 * 8 = 40 ms and work 7 only 5 ms, so the threads tend to finish in
            // the reverse of the order of asking.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (kWorks - i)));
            work.post(note(std::to_string(i) + " progress"));
            work.finish(note(std::to_string(i)));
        });
    }
    // Idle means that each work has finished, so the single frame below is enough for all 16
    // hand-backs.
    ASSERT_TRUE(WorkInFlight::waitUntilIdle(Clock::now() + std::chrono::seconds(10)));
    engine::testing::stepFrames(1);
    for (auto& t : threads) t.join();
    std::vector<std::string> expected;
    for (int i = 0; i < kWorks; ++i) {
        expected.push_back(std::to_string(i) + " progress");
        expected.push_back(std::to_string(i));
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(ThreadedWorkInFlightTest, AWaitForIdleGivesUpAtItsDeadlineWhileWorkIsInFlight) {
    WorkInFlight open = WorkInFlight::begin();
    EXPECT_FALSE(WorkInFlight::waitUntilIdle(Clock::now() + std::chrono::milliseconds(20)));
    std::thread ender([&open] { open.end(); });
    // Ten seconds is only the upper bound. The wait succeeds whether the other thread ends the
    // work before it starts or during it.
    EXPECT_TRUE(WorkInFlight::waitUntilIdle(Clock::now() + std::chrono::seconds(10)));
    ender.join();
}

}  // namespace
