/*
 * Checks that whichever thread last reset the engine owns it: ownership moves to a second thread,
 * is lost here, and returns with another reset. Debug builds must also die when an object is
 * released elsewhere.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/testing/EngineDriver.h"

namespace {

TEST(ThreadedEngineThreadTest, TheThreadThatResetsTheEngineRunsItFromThen) {
    engine::testing::resetEngine();
    EXPECT_TRUE(engine::Ref::onEngineThread());

    bool engineThereToo = false;
    std::thread other([&engineThereToo] {
        // An engine made on a thread of its own: its objects live and die there.
        engine::testing::resetEngine();
        engineThereToo = engine::Ref::onEngineThread();
        engine::Node* node = engine::Node::create();
        node->retain();
        engine::testing::stepFrames(1);
        node->release();
    });
    other.join();
    EXPECT_TRUE(engineThereToo);
    EXPECT_FALSE(engine::Ref::onEngineThread());

    engine::testing::resetEngine();
    EXPECT_TRUE(engine::Ref::onEngineThread());
}

#ifndef NDEBUG
TEST(ThreadedEngineThreadDeathTest, ReleaseOffTheEngineThreadStopsADebugBuild) {
    // Runs the death test in a freshly started process, since forking alone is unreliable once
    // threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::testing::resetEngine();
    engine::Node* node = engine::Node::create();
    node->retain();
    EXPECT_DEATH(std::thread([node] { node->release(); }).join(), "released off the engine thread");
    // The fatal release happened in the child process, so the reference is still held here.
    node->release();
    engine::testing::resetEngine();
}
#endif

}  // namespace
