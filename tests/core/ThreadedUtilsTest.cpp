/*
 * Eight threads at a time make uuids or register release callbacks, and the results are judged
 * only after the joins. Uuids go into one set, where a repeat would lower the count. Callbacks add
 * to a counter per thread when purge() runs them.
 */
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/GeneralUtils.h"
#include "core/utils/StaticAutoRelease.h"

namespace {

constexpr int kThreads = 8;

TEST(ThreadedUtilsTest, UuidsMadeOnManyThreadsAreAllDistinct) {
    constexpr int kEach = 200;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            // Each thread appends only to its own inner vector, and the outer one is sized
            // beforehand, so no lock is needed.
            for (int i = 0; i < kEach; ++i) made[t].push_back(GeneralUtils::generateUUID());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto& list : made) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST(ThreadedUtilsTest, RegistrationsFromManyThreadsEachRunOnce) {
    // Runs what earlier tests left registered, so the purge below starts from an empty list.
    StaticAutoRelease::purge();
    std::vector<int> runs(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&runs, t] {
            // Every thread races for the shared name and registers one of its own.
            StaticAutoRelease::Regist("Shared", [&runs, t] { runs[t] += 100; });
            StaticAutoRelease::Regist("Own" + std::to_string(t), [&runs, t] { ++runs[t]; });
        });
    }
    for (std::thread& thread : threads) thread.join();
    // The callbacks hold a reference to runs, so they must run before it goes out of scope.
    StaticAutoRelease::purge();

    int sharedRuns = 0;
    for (int t = 0; t < kThreads; ++t) {
        // The thread that won the shared name ends at 101 and the others at 1: the remainder
        // counts the own callback, the quotient the shared one.
        EXPECT_EQ(runs[t] % 100, 1) << t;
        sharedRuns += runs[t] / 100;
    }
    EXPECT_EQ(sharedRuns, 1);
}

}  // namespace
