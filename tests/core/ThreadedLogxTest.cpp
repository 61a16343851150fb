/*
 * Eight threads log at once through logx, alternating debug and error records, and the lines read
 * back from both logs are checked once all the threads have ended. The two severities come back as
 * separate lists, so they are merged and sorted by line id before gaps, duplicates and order are
 * judged. The captured system log must hold the same number of records in total.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/logx.h"
#include "platform/log/SystemLog.h"
#include "tests/core/support/LogFolder.h"

namespace {

using lvtest::LogLine;

class ThreadedLogxTest : public lvtest::LogFolder {};

TEST_F(ThreadedLogxTest, RecordsFromManyThreadsAreWholeNumberedOnceAndInOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kRecords = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Padding runs from 50 to 400 characters by thread, so a record cut short or mixed
            // with another thread's text fails the full comparison below.
            const std::string padding((t + 1) * 50, 'p');
            for (int i = 0; i < kRecords; ++i) {
                if (i % 2 == 0) {
                    logx::debug("thread %d record %d %s", t, i, padding.c_str());
                } else {
                    logx::error("thread %d record %d %s", t, i, padding.c_str());
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::vector<LogLine> lines = debugs();
    const std::vector<LogLine> errorLines = errors();
    // Even records are debug and odd ones error, so each list holds 8 * 250 / 2 = 1000.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kRecords / 2));
    EXPECT_EQ(errorLines.size(), static_cast<std::size_t>(kThreads * kRecords / 2));
    lines.insert(lines.end(), errorLines.begin(), errorLines.end());

    // Line ids 1..N, each once, and every thread's records in the order it logged them.
    std::sort(lines.begin(), lines.end(), [](const LogLine& a, const LogLine& b) { return a.lineId < b.lineId; });
    std::vector<int> next(kThreads, 0);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Ids start at 1 while k starts at 0; after the sort, equality at each place rules out
        // both gaps and repeats.
        ASSERT_EQ(lines[k].lineId, k + 1);
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(lines[k].text.c_str(), "thread %d record %d", &t, &i), 2) << lines[k].text;
        // t indexes next below, so a bad value has to stop the test here.
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(lines[k].severity, i % 2 == 0 ? "debug" : "error");
        EXPECT_EQ(lines[k].text, "thread " + std::to_string(t) + " record " + std::to_string(i) + " " +
                                     std::string((t + 1) * 50, 'p'));
    }
    EXPECT_EQ(engine::SystemLog::takeCaptured().size(), static_cast<std::size_t>(kThreads * kRecords));
}

}  // namespace
