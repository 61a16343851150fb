// Fast runs of the headless app are the same on every machine: the same road and seed give the same
// transcript, line for line and time for time, however long the server takes to answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "app/HeadlessGame.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;

// The start-up's requests, the road's waits and checks, and the game's own timers in between.
constexpr const char* kRoad =
    "scene LumenvaleControl\n"
    "wait 1.5\n"
    "expect-balance\n"
    "server clock 600\n"
    "wait 21\n"
    "expect-balance\n";

class FastRoadTest : public ::testing::Test {
protected:
    // One fast run on a new device; its transcript with the server's port and the device's folder
    // written the same way every time.
    std::string transcript(std::chrono::milliseconds replyDelay, int& status) {
        HeadlessOptions options;
        options.writable = device / ("run" + std::to_string(++runs));
        options.fast = true;
        options.seed = 3;
        options.maxSeconds = 60;
        options.replyDelay = replyDelay;
        options.road = kRoad;
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        status = HeadlessGame::run(options, out);
        std::fclose(out);
        std::string text(buffer, size);
        std::free(buffer);
        text = std::regex_replace(text, std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:PORT");
        const std::string folder = options.writable + "/";
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
            text.replace(at, folder.size(), "DEVICE/");
        }
        // A process reports each missing asset once, so only its first run counts them.
        return std::regex_replace(text, std::regex("\\[[ .0-9]+\\] missing assets: [^\n]*\n"), "");
    }

    lvtest::ScratchFolder device;
    int runs = 0;
};

TEST_F(FastRoadTest, TheSameRoadAndSeedGiveTheSameTranscriptAndTheNetworkTakesNoneOfTheGamesClock) {
    int first = -1;
    int again = -1;
    int slow = -1;
    const std::string plain = transcript(0ms, first);
    const std::string repeated = transcript(0ms, again);
    // Every reply 150 ms late, as over a phone's network: the game's clock does not see it.
    const std::string late = transcript(150ms, slow);

    EXPECT_EQ(first, HeadlessGame::WORLD_MAP) << plain;
    EXPECT_EQ(again, HeadlessGame::WORLD_MAP);
    EXPECT_EQ(slow, HeadlessGame::WORLD_MAP);
    EXPECT_NE(plain.find("] balance: "), std::string::npos) << plain;
    EXPECT_NE(plain.find("] road played"), std::string::npos) << plain;
    EXPECT_EQ(repeated, plain);
    EXPECT_EQ(late, plain);
}

}  // namespace
