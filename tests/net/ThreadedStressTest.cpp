// Both connections under a bounded burst of requests from the engine thread while it cancels and
// finally closes them, with real worker threads. Every accepted request that was not cancelled
// must be answered (no lost wake-up), and nothing may be answered after close.
#include "net/Connection.h"
#include "net/Protocol.h"
#include "support/EngineStep.h"
#include "support/RecordingHandler.h"
#include "support/ScriptedTransfer.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using nettest::ScriptedTransfer;

// Handlers keep a pointer to their command text, so the texts are constants.
const char* const kCommands[] = {"cmd/0", "cmd/1", "cmd/2", "cmd/3", "cmd/4", "cmd/5"};
constexpr int kCommandCount = 6;

struct Road {
    boost::shared_ptr<ScriptedTransfer> transfer = boost::make_shared<ScriptedTransfer>();
    boost::shared_ptr<net::Connection> connection;
    nettest::HandlerLog log;
    int callbacks = 0;
    std::vector<boost::shared_ptr<net::Protocol>> sent;
};

TEST(ThreadedStress, BurstWithCancelsAndCloseOnBothConnections) {
    nettest::startEngine();
    constexpr int kRounds = 300;
    Road roads[2];
    int spinnerCalls = 0;
    for (int r = 0; r < 2; ++r) {
        roads[r].connection = boost::make_shared<net::Connection>(
            r == 0 ? "fore" : "back", r == 0 ? net::Connection::TimeOutHandler([&](bool) { ++spinnerCalls; }) : nullptr,
            1);
        roads[r].connection->set_transfer(roads[r].transfer);
        // Half the commands fail for a while, so second tries run among first sends.
        for (int c = 0; c < kCommandCount; c += 2) {
            roads[r].transfer->script(kCommands[c], std::vector<ScriptedTransfer::Outcome>(
                                                        kRounds / 4, ScriptedTransfer::fails(7, -1)));
        }
        roads[r].connection->connect("http://127.0.0.1:9/");
    }

    // Everything accepted and not cancelled ends in a callback or in the error hook.
    auto answered = [](Road& road) {
        int expected = 0;
        for (const auto& p : road.sent) {
            if (p->sendCount > 0 && !p->cancelled) {
                ++expected;
            }
        }
        return road.callbacks + static_cast<int>(road.log.errors.size()) == expected;
    };
    // Bursts of sends, every other one cut by a cancel of the foreground connection halfway; after
    // each burst the roads must drain, so a lost wake-up shows as a burst that never ends.
    constexpr int kBursts = 10;
    for (int burst = 0; burst < kBursts; ++burst) {
        for (int i = 0; i < kRounds / kBursts; ++i) {
            for (Road& road : roads) {
                road.sent.push_back(nettest::RecordingHandler::send(
                    kCommands[i % kCommandCount], road.connection.get(), [&road](int, void*) { ++road.callbacks; },
                    nullptr, &road.log));
            }
            if (burst % 2 == 1 && i == kRounds / kBursts / 2) {
                roads[0].connection->cancel_all();
            }
            nettest::stepEngine();
        }
        ASSERT_TRUE(nettest::stepUntil([&] { return answered(roads[0]) && answered(roads[1]); }))
            << "burst " << burst << " never drained: a request waits for ever";
    }
    EXPECT_GT(spinnerCalls, 0) << "failed first tries showed the spinner on the foreground connection";
    EXPECT_GT(roads[0].log.errors.size(), 0u);
    EXPECT_GT(roads[1].callbacks, 0);

    // A last burst, closed while it runs: nothing is delivered afterwards and the workers end.
    for (Road& road : roads) {
        for (const char* command : kCommands) {
            nettest::RecordingHandler::send(command, road.connection.get(),
                                            [&road](int, void*) { ++road.callbacks; }, nullptr, &road.log);
        }
    }
    for (Road& road : roads) {
        road.connection->close();
    }
    const int callbacksAtClose = roads[0].callbacks + roads[1].callbacks;
    const std::size_t errorsAtClose = roads[0].log.errors.size() + roads[1].log.errors.size();
    ASSERT_TRUE(nettest::stepUntil(
        [&] { return roads[0].connection->runningWorkers() == 0 && roads[1].connection->runningWorkers() == 0; }));
    nettest::stepEngine();
    EXPECT_EQ(roads[0].callbacks + roads[1].callbacks, callbacksAtClose);
    EXPECT_EQ(roads[0].log.errors.size() + roads[1].log.errors.size(), errorsAtClose);
    for (Road& road : roads) {
        road.log.failed.clear();
    }
    nettest::stopEngine();
}

}  // namespace
