/*
 * Checks a registry of named purge functions and retained objects. purge() runs the functions in
 * name order, goes on with those registered meanwhile up to a limit, and releases the retained
 * objects after the functions. The registry is static, so the fixture empties it around each test.
 * Functions that capture a test's locals by reference are purged inside that test, because
 * TearDown runs after those locals are gone.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/logx.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/base/Ref.h"
#include "platform/log/SystemLog.h"

namespace {

// A lazily made singleton of the usual kind: its purge function destroys whatever instance is current.
class Counter {
public:
    // Registers at each creation, not once per process. While the name is still registered the
    // repeated call changes nothing; after a purge it puts the entry back.
    static Counter* getInstance() {
        if (_sharedInstance == nullptr) {
            _sharedInstance = new Counter();
            StaticAutoRelease::Regist("Counter", &Counter::destroyInstance);
        }
        return _sharedInstance;
    }
    // Counts calls and not objects: deleting a null pointer does nothing, but the counter still
    // rises.
    static void destroyInstance() {
        delete _sharedInstance;
        _sharedInstance = nullptr;
        ++destroyed;
    }

    static Counter* _sharedInstance;
    static int destroyed;
    int value = 0;
};

Counter* Counter::_sharedInstance = nullptr;
int Counter::destroyed = 0;

// Reports its own destruction through the caller's flag, which must therefore outlive the object.
class Kept : public engine::Ref {
public:
    explicit Kept(bool& gone) : gone_(gone) {}
    ~Kept() override { gone_ = true; }

private:
    bool& gone_;
};

class StaticAutoReleaseTest : public ::testing::Test {
protected:
    // Starts from an empty registry; whatever other code registered is purged first.
    void SetUp() override { StaticAutoRelease::purge(); }
    void TearDown() override { StaticAutoRelease::purge(); }
};

TEST_F(StaticAutoReleaseTest, PurgeRunsTheFunctionsInByteOrderOfTheirNamesAndEmptiesTheRegistry) {
    std::vector<std::string> ran;
    // Upper-case letters have lower byte values than lower-case ones, so "abc" runs after "Zeta".
    // The mixed order here shows that the order of registration does not count.
    for (const char* name : {"VipManager", "MusicPlayer", "abc", "StringsManager", "ErrorDialog", "Zeta"}) {
        // The pointer is captured by value because the loop variable changes each round; the
        // literals it points to live on.
        StaticAutoRelease::Regist(name, [&ran, name] { ran.push_back(name); });
    }
    StaticAutoRelease::purge();
    EXPECT_EQ(ran, (std::vector<std::string>{"ErrorDialog", "MusicPlayer", "StringsManager", "VipManager", "Zeta",
                                             "abc"}));
    EXPECT_FALSE(StaticAutoRelease::isRegistered("MusicPlayer"));
    StaticAutoRelease::purge();
    EXPECT_EQ(ran.size(), 6u);  // each ran once
}

TEST_F(StaticAutoReleaseTest, TheFirstRegistrationOfANameWinsAndAnEmptyFunctionIsRefused) {
    std::vector<int> ran;
    StaticAutoRelease::Regist("Service", [&ran] { ran.push_back(1); });
    StaticAutoRelease::Regist("Service", [&ran] { ran.push_back(2); });

    engine::SystemLog::setCapturing(true);
    // Calling an empty std::function throws, so it is turned away at registration with one error
    // record and never reaches a purge.
    StaticAutoRelease::Regist("Empty", std::function<void()>());
    const auto logged = engine::SystemLog::takeCaptured();
    engine::SystemLog::setCapturing(false);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].tag, "logx <error>");
    EXPECT_FALSE(StaticAutoRelease::isRegistered("Empty"));

    StaticAutoRelease::purge();
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(StaticAutoReleaseTest, ASingletonBuiltAgainIsPurgedOnceAsItsCurrentInstance) {
    // The counter is static and keeps its value between tests.
    Counter::destroyed = 0;
    Counter::getInstance()->value = 1;
    Counter::destroyInstance();  // released during the run
    // The entry made by the first instance still stands. It serves the second one because
    // destroyInstance() deletes whatever the shared pointer holds at that moment.
    Counter* again = Counter::getInstance();
    again->value = 2;
    EXPECT_TRUE(StaticAutoRelease::isRegistered("Counter"));

    StaticAutoRelease::purge();
    EXPECT_EQ(Counter::_sharedInstance, nullptr);
    EXPECT_EQ(Counter::destroyed, 2);  // the early release and the purge of the second instance

    // After a purge the next instance registers afresh.
    Counter::getInstance();
    EXPECT_TRUE(StaticAutoRelease::isRegistered("Counter"));
}

TEST_F(StaticAutoReleaseTest, KeptObjectsAreReleasedAfterThePurgeFunctions) {
    bool gone = false;
    auto* object = new Kept(gone);
    // Retain() has to take a reference of its own; without it the release() below would destroy
    // the object and set the flag at once.
    StaticAutoRelease::Retain(object);
    object->release();  // the registry's reference is the last one
    EXPECT_FALSE(gone);

    // Starts as true so that the check also fails if the function never runs.
    bool goneWhenFunctionRan = true;
    StaticAutoRelease::Regist("Check", [&] { goneWhenFunctionRan = gone; });
    StaticAutoRelease::purge();
    EXPECT_FALSE(goneWhenFunctionRan);
    EXPECT_TRUE(gone);
}

TEST_F(StaticAutoReleaseTest, WhatAPurgeFunctionRegistersIsPurgedToo) {
    std::vector<std::string> ran;
    StaticAutoRelease::Regist("Outer", [&ran] {
        ran.push_back("Outer");
        // The inner lambda refers to the test's vector itself and not to the outer lambda, so it
        // stays valid even if the outer function is destroyed first.
        StaticAutoRelease::Regist("Inner", [&ran] { ran.push_back("Inner"); });
    });
    StaticAutoRelease::purge();
    EXPECT_EQ(ran, (std::vector<std::string>{"Outer", "Inner"}));
    EXPECT_FALSE(StaticAutoRelease::isRegistered("Inner"));
}

// A purge function that builds its singleton again every time it runs, until told to stop.
struct Stubborn {
    static void purge() {
        ++runs;
        // The stop flag breaks the cycle, so that a later purge can leave the registry empty.
        if (!stop) StaticAutoRelease::Regist("Again", &Stubborn::purge);
    }
    static int runs;
    static bool stop;
};
int Stubborn::runs = 0;
bool Stubborn::stop = false;

TEST_F(StaticAutoReleaseTest, APurgeThatAlwaysRegistersAgainCannotHoldTheExit) {
    Stubborn::runs = 0;
    Stubborn::stop = false;
    StaticAutoRelease::Regist("Again", &Stubborn::purge);
    engine::SystemLog::setCapturing(true);
    StaticAutoRelease::purge();
    const auto logged = engine::SystemLog::takeCaptured();
    engine::SystemLog::setCapturing(false);
    // purge() gives up after 16 runs and logs a single error.
    EXPECT_EQ(Stubborn::runs, 16);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].tag, "logx <error>");
    // Must be set before the test ends, because TearDown purges again and "Again" would otherwise
    // keep registering itself.
    Stubborn::stop = true;
}

TEST_F(StaticAutoReleaseTest, AtProcessExitTheRegistryPurgesInNameOrderAndMayStillLog) {
    // In this style the child process runs the test binary afresh instead of going on from a fork,
    // so it does not inherit the parent's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit() runs the exit handlers, and the pattern is matched against the child's standard
    // error. The names are registered in reverse, so the expected output proves the sorting.
    EXPECT_EXIT(
        {
            StaticAutoRelease::Regist("Second", [] { logx::info("purged %s", "Second"); });
            StaticAutoRelease::Regist("First", [] { logx::info("purged %s", "First"); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "purged First.*purged Second");
}

}  // namespace
