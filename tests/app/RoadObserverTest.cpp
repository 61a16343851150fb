// What the road prints of the standard reels: each reel's visible symbols as it comes to rest, read
// from its cells, reel after reel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoadObserver.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ReelFixture.h"

namespace {

class RoadObserverTest : public lvtest::ReelFixture {};

TEST_F(RoadObserverTest, EachStandardReelIsPrintedFromItsCellsWhenItComesToRest) {
    makeSpinMachine(0);
    std::vector<std::string> lines;
    RoadObserver observer([&lines](const std::string& line) { lines.push_back(line); });
    observer.poll();
    auto reelLines = [&lines] {
        std::vector<std::string> reels;
        for (const std::string& line : lines) {
            if (line.rfind("reel", 0) == 0) reels.push_back(line);
        }
        return reels;
    };
    EXPECT_TRUE(reelLines().empty()) << "resting reels are not news";

    control->onSpinStart(0, 0);
    engine::testing::stepFrames(5);
    observer.poll();
    // Each column bottom row first, as the reply gives it.
    cacheReply({{1, 2, 3}, {4, 5, 6}, {7, 1, 2}, {3, 4, 5}, {6, 7, 1}});
    realSpin->onNetworkFinished(0, nullptr);
    for (int frame = 0; frame < 1200 && !realSpin->stopped; ++frame) {
        engine::testing::stepFrames(1);
        observer.poll();
    }
    ASSERT_TRUE(realSpin->stopped);
    EXPECT_EQ(reelLines(), (std::vector<std::string>{"reel 0: 3 2 1", "reel 1: 6 5 4", "reel 2: 2 1 7", "reel 3: 5 4 3",
                                                     "reel 4: 1 7 6"}));
}

}  // namespace
