/*
 * Checks how the client picks the first server root that answers, using a live test server and
 * roots that refuse or hang up. check_sync blocks and returns the chosen root or an empty string,
 * so its tests can read the server's journal or the clock straight afterwards. check_asyn gives
 * its answer through a callback and needs the engine to be stepped. The timing tests rest on three
 * tries per root with a pause between tries.
 */
#include "net/NetworkUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "core/data/LocalData.h"
#include "testserver/DeadRoot.h"
#include "testserver/TestServer.h"
#include "tests/net/support/EngineStep.h"

namespace {

using namespace std::chrono_literals;
using testserver::DeadRoot;
using testserver::Fault;
using testserver::TestServer;

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(refused.ok());
        ASSERT_TRUE(hungUp.ok());
    }

    TestServer server;
    DeadRoot refused{DeadRoot::Mode::Refuse};
    DeadRoot hungUp{DeadRoot::Mode::HangUp};
};

TEST_F(ProbeTest, FirstRootThatAnswersWins) {
    std::string root = server.root();
    // The server's root ends in a slash; dropping it gives the form that check_sync has to
    // complete.
    std::string withoutSlash = root.substr(0, root.size() - 1);
    struct Case {
        const char* what;
        std::vector<std::string> roots;
        std::string expected;
    };
    const Case cases[] = {
        {"the only root", {root}, root},
        {"a final slash is added", {withoutSlash}, root},
        {"dead roots first are skipped", {refused.root(), hungUp.root(), root}, root},
        {"later roots are not asked", {root, refused.root()}, root},
        {"none answers", {refused.root(), hungUp.root()}, ""},
        {"no roots", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the count below belong to this case alone.
        server.journal().clear();
        EXPECT_EQ(NetworkUtil::check_sync(c.roots, 2, ""), c.expected);
        // One body-less request for "hello" per answering root, and nothing else.
        auto hellos = server.journal().entries("hello");
        // Dead roots leave no trace in this journal, so one entry is expected even when they are
        // listed first.
        ASSERT_EQ(hellos.size(), c.expected.empty() ? 0u : 1u);
        if (!hellos.empty()) {
            EXPECT_EQ(hellos[0].method, "HEAD");
        }
    }
}

TEST_F(ProbeTest, AnyHttpStatusCountsAsAnAnswer) {
    // A 404 still proves that a server is there, which is all the probe asks.
    server.scenario().failAlways("hello", Fault::httpStatus(404));
    EXPECT_EQ(NetworkUtil::check_sync({refused.root(), server.root()}, 2, ""), server.root());
}

TEST_F(ProbeTest, DeadRootGetsThreeTriesAPauseApart) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NetworkUtil::check_sync({refused.root()}, 2, ""), "");
    // Three refused tries with two pauses of 100 ms between them.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST_F(ProbeTest, SilentRootCostsThreeTimesTheLimit) {
    // The delay of 5 s is longer than the 1 s limit, so each try runs out its full second.
    server.scenario().failAlways("hello", Fault::delayed(5000ms));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(NetworkUtil::check_sync({server.root()}, 1, ""), "");
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(server.waitForTry("hello", 3, 1000ms));
    EXPECT_GE(spent, 3s);
    // Three limits of 1 s plus two pauses of 100 ms, with 1.5 s of slack for a slow machine.
    EXPECT_LT(spent, 3s + 200ms + 1500ms);
}

TEST(HttpsProbeTest, HttpsRootIsVerifiedAgainstTheCopiedAuthority) {
    testserver::ServerOptions options;
    options.https = true;
    TestServer secure(options);
    ASSERT_TRUE(secure.start());
    ASSERT_EQ(secure.root().rfind("https://", 0), 0u);
    EXPECT_EQ(NetworkUtil::check_sync({secure.root()}, 2, secure.caFile()), secure.root());
    // Without the authority the run certificate is not trusted: the root does not count.
    EXPECT_EQ(NetworkUtil::check_sync({secure.root()}, 2, ""), "");
}

TEST_F(ProbeTest, ResultIsReportedOnTheEngineThread) {
    nettest::startEngine();
    // LocalData is shared, so a path set earlier in the process could otherwise carry over into
    // this probe.
    LocalData::getInstance().caFilePath.clear();
    std::optional<std::string> found;
    std::thread::id reportedOn;
    NetworkUtil::check_asyn({refused.root(), server.root()}, 2, [&](const std::string& root) {
        found = root;
        reportedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(nettest::stepUntil([&] { return found.has_value(); }));
    EXPECT_EQ(*found, server.root());
    EXPECT_EQ(reportedOn, std::this_thread::get_id());

    // Emptied first, or the old result would end the next wait at once. With no roots the callback
    // must still come, carrying an empty string.
    found.reset();
    NetworkUtil::check_asyn({}, 2, [&](const std::string& root) { found = root; });
    ASSERT_TRUE(nettest::stepUntil([&] { return found.has_value(); }));
    EXPECT_EQ(*found, "");
    nettest::stopEngine();
}

}  // namespace
