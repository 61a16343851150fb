/*
 * Checks that functions handed over with runOnEngineThread from other threads run on the thread
 * that steps the engine, in the order each thread queued them. The first test has four workers
 * queueing while frames step; the second queues one function ahead of a single frame and sets it
 * against a scheduled timer. Both record into plain vectors without a lock, because the recording
 * happens on the stepping thread.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/testing/EngineDriver.h"

namespace {

TEST(ThreadedSchedulerTest, FunctionsFromManyThreadsRunOnTheEngineThreadInQueueOrder) {
    engine::testing::resetEngine();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    const std::thread::id engineThread = std::this_thread::get_id();

    std::vector<std::vector<int>> seen(kThreads);  // touched on the engine thread only
    int offThread = 0;
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        workers.emplace_back([&, w] {
            ++started;
            for (int i = 0; i < kEach; ++i) {
                engine::runOnEngineThread([&, w, i] {
                    if (std::this_thread::get_id() != engineThread) ++offThread;
                    seen[static_cast<std::size_t>(w)].push_back(i);
                });
            }
        });
    }
    // Frames step while the workers are still queueing.
    const bool all = engine::testing::stepUntil([&] {
        // Runs on the test's own thread, the one that also fills the lists, so no lock is needed.
        // The goal is 4 * 500 = 2000 entries.
        std::size_t total = 0;
        for (const auto& s : seen) total += s.size();
        return total == static_cast<std::size_t>(kThreads * kEach);
    });
    // Joined before the assertions: a failed ASSERT_TRUE returns from the test, and destroying a
    // joinable std::thread ends the process.
    for (auto& t : workers) t.join();
    // One more frame lets a surplus function run, which the exact size check would then catch.
    engine::testing::stepFrames(1);

    ASSERT_TRUE(all);
    EXPECT_EQ(offThread, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));  // each thread's functions in the order it queued them
    }
    engine::testing::resetEngine();
}

TEST(ThreadedSchedulerTest, FunctionQueuedBeforeAFrameRunsFirstInThatFrame) {
    engine::testing::resetEngine();
    std::vector<std::string> order;
    auto* director = engine::Director::getInstance();
    // The timer refers to a local vector, so it must not fire after this test returns.
    director->getScheduler()->schedule([&order](float) { order.push_back("timer"); }, &order, 0, false, "t");
    std::thread worker([&order] { engine::runOnEngineThread([&order] { order.push_back("reply"); }); });
    // The join makes sure the reply is queued before the frame begins.
    worker.join();
    director->mainLoop();
    EXPECT_EQ(order, (std::vector<std::string>{"reply", "timer"}));
    engine::testing::resetEngine();
}

}  // namespace
