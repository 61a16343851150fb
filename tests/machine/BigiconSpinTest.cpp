// The big-icon spin object: the outer reels and the block start together (the reels a little later
// from the button), stop at fixed intervals once the reply is in, and the spin ends when the block
// is at rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel2.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ReelFixture.h"

namespace {

namespace t = engine::testing;
using BlockState = SpeedEngine::ReelMotionState;
using Slot = std::vector<std::vector<int>>;

// Indexed by column, then by row. Columns 0 and 4 land on the two outer reels and columns 1 to 3
// on the block, so the checks below compare block column c with entry c + 1.
const Slot kPlain = {{1, 2, 3}, {4, 5, 6}, {7, 3, 4}, {5, 6, 7}, {6, 7, 1}};
// Scatters on reels 0 and 1 would make the standard reels spin on; the block has no anticipation.
const Slot kScatters = {{Constant::SCATTER_ITEM, 2, 3}, {Constant::SCATTER_ITEM, 5, 6}, {7, 3, 4}, {5, 6, 7}, {6, 7, 1}};

// Counts the node itself as well as its descendants, so a leaf gives 1.
int nodesBelow(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesBelow(child);
    return n;
}

// Steps before it asks, so success gives at least 1 even when the condition already holds, and -1
// means the limit ran out. Callers therefore test for a result above 0. The condition runs exactly
// once per frame, which lets a test count frames inside it.
int stepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int frames = 1; frames <= limit; ++frames) {
        t::stepFrames(1);
        if (done()) return frames;
    }
    return -1;
}

class BigiconSpinTest : public lvtest::ReelFixture {
protected:
    // The spin object is created from the finished control and then replaces the one the control
    // was using. Every helper below reads through bigicon, so this has to run before any of them,
    // and again for each new venue.
    BigiconSpinImpl* makeBigiconMachine(int venue) {
        makeReelMachine(venue);
        bigicon = BigiconSpinImpl::create(control);
        EXPECT_NE(bigicon, nullptr);
        control->setSpin(bigicon);
        return bigicon;
    }
    // There are two wheels, not five: wheel(0) is reel 0 and wheel(1) is reel 4, which shows
    // column 4 of the reply.
    Wheel1& wheel(int i) const { return *bigicon->wheels[static_cast<std::size_t>(i)]; }
    SpeedEngine& blockEngine() const { return *bigicon->block->engine; }
    bool finished() const { return reelView->count("onSpinFinished") > 0; }

    // The reply comes once the block runs at full speed; steps until the holds are set.
    void replyAtFullSpeed(const Slot& slot) {
        // A failed ASSERT in here leaves this helper only. The calling test goes on and fails at
        // its own checks.
        ASSERT_GT(stepUntil([&] { return blockEngine().state == BlockState::hold; }), 0);
        EXPECT_EQ(bigicon->phase, SpinPhase::waitingResult);
        // onNetworkFinished is handed a null pointer, so the slot has to be in the cache before
        // that call. The move to the stopping phase may take some frames, hence the wait after it.
        cacheReply(slot);
        bigicon->onNetworkFinished(0, nullptr);
        ASSERT_GT(stepUntil([&] { return bigicon->phase == SpinPhase::stopping; }), 0);
    }
    // The symbols the block shows in its window, block column `column`, bottom row first.
    std::vector<int> blockColumn(int column) const {
        std::vector<int> shown;
        // Four cells of each column lie outside the window, three of them before its first row.
        // With 7 cells the window has 3 rows and cells 3, 4 and 5 are read; the taller block of
        // venue 4 has 9 cells and gives 3 to 7.
        const int rows = bigicon->block->cellsPerColumn - 4;
        for (int row = 0; row < rows; ++row) shown.push_back(bigicon->block->cellAt(column, 3 + row)->symbol);
        return shown;
    }

    BigiconSpinImpl* bigicon = nullptr;
};

TEST_F(BigiconSpinTest, AButtonSpinStartsTheOuterReelsLaterAndStopsReel0Reel4AndTheBlockInTurn) {
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        makeBigiconMachine(venue);
        Slot slot = kPlain;
        // Venue 4 shows five rows in its block but still three on the outer reels, so columns 1 to
        // 3 of its reply are longer.
        if (venue == 4) slot = {{1, 2, 3}, {4, 5, 6, 7, 3}, {7, 3, 4, 5, 6}, {5, 6, 7, 3, 4}, {6, 7, 1}};
        control->onSpinStart(0, 0);
        EXPECT_EQ(bigicon->phase, SpinPhase::speedingUp);
        EXPECT_EQ(blockEngine().state, BlockState::speedUp);
        EXPECT_FALSE(bigicon->stopped);
        // 0.12 s later the outer reels follow.
        t::stepFrames(7);
        EXPECT_TRUE(wheel(0).atRest);
        EXPECT_TRUE(wheel(1).atRest);
        // At 60 frames a second 0.12 s is 7.2 frames: the reels still rest after the seventh frame
        // and run after the eighth.
        t::stepFrames(1);
        EXPECT_EQ(wheel(0).state, ReelMotionState::speedUp);
        EXPECT_EQ(wheel(1).state, ReelMotionState::speedUp);
        EXPECT_TRUE(wheel(0).tickSound);

        replyAtFullSpeed(slot);
        // The holds are multiples of this factor: 0 for reel 0, 0.3 s for reel 4 and 3 * 0.3 = 0.9
        // s for the block. That spacing is what makes them stop in turn.
        EXPECT_FLOAT_EQ(bigicon->stopFactor, 0.3f);
        EXPECT_EQ(wheel(0).state, ReelMotionState::hold);
        EXPECT_FLOAT_EQ(wheel(0).duration, 0);
        EXPECT_FLOAT_EQ(wheel(1).duration, 0.3f);
        EXPECT_EQ(blockEngine().state, BlockState::hold);
        EXPECT_FLOAT_EQ(blockEngine().duration, 0.9f);

        // The -1 marks a reel not yet seen at rest, so only the first resting frame of each is
        // kept. When the loop ends, frame holds the frame in which the spin finished.
        int reel0At = -1, reel4At = -1, frame = 0;
        ASSERT_GT(stepUntil([&] {
                      ++frame;
                      if (reel0At < 0 && wheel(0).atRest) reel0At = frame;
                      if (reel4At < 0 && wheel(1).atRest) reel4At = frame;
                      return finished();
                  }),
                  0);
        // The spin ends in the frame the block comes to rest, after both reels.
        EXPECT_TRUE(blockEngine().idle);
        EXPECT_GT(reel4At, reel0At);
        EXPECT_LT(reel4At, frame);
        EXPECT_EQ(reelView->count("onSpinFinished"), 1);
        EXPECT_TRUE(bigicon->stopped);
        EXPECT_EQ(bigicon->phase, SpinPhase::idle);
        EXPECT_EQ(show->begun, 1);
        EXPECT_EQ(visibleColumn(wheel(0)), slot[0]);
        EXPECT_EQ(visibleColumn(wheel(1)), slot[4]);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(blockColumn(c), slot[static_cast<std::size_t>(c + 1)]);
        // A further second must not report the end of the spin again.
        t::stepFrames(60);
        EXPECT_EQ(reelView->count("onSpinFinished"), 1);
    }
}

TEST_F(BigiconSpinTest, ASwipeRunsTheOuterReelsAtSevenTenthsOfItsSpeedAndTheBlockAtAllOfIt) {
    makeBigiconMachine(1);
    // Unlike the button spin, a swipe sets the outer reels going in the call itself, with no frame
    // stepped in between. Their speed is 0.7 * -3000 = -2100.
    bigicon->beginSpin(1, -3000, 80);
    EXPECT_FLOAT_EQ(wheel(0).startSpeed, -2100);
    EXPECT_FLOAT_EQ(wheel(1).startSpeed, -2100);
    EXPECT_EQ(wheel(0).state, ReelMotionState::speedUp);
    EXPECT_FLOAT_EQ(blockEngine().startSpeed, -3000);
    EXPECT_EQ(blockEngine().state, BlockState::speedUp);
    EXPECT_FLOAT_EQ(bigicon->drag, 80);
}

TEST_F(BigiconSpinTest, AnUpwardDragMovesNothingAndADownwardOneMovesTheReelsLessThanTheBlock) {
    makeBigiconMachine(4);
    const float reel0 = wheel(0).offset, reel4 = wheel(1).offset, block = blockEngine().offset;
    const int head = bigicon->block->stream->head;
    bigicon->movedByTouch(40, 40);
    EXPECT_EQ(wheel(0).offset, reel0);
    EXPECT_EQ(wheel(1).offset, reel4);
    EXPECT_EQ(blockEngine().offset, block);
    // The outer reels take seven tenths of a drag as well: 0.7 * 20 = 14 points against 20 for the
    // block.
    bigicon->movedByTouch(-20, 20);
    EXPECT_FLOAT_EQ(wheel(0).offset, reel0 - 14);
    EXPECT_FLOAT_EQ(wheel(1).offset, reel4 - 14);
    EXPECT_FLOAT_EQ(blockEngine().offset, block - 20);
    // A drag over a cell brings a new row into the block.
    bigicon->movedByTouch(-bigicon->block->cellHeight, 0);
    // The rows form a ring: a new row moves the head on by one and wraps at cellsPerColumn, so the
    // check needs the modulo when the head was at the last index.
    EXPECT_EQ(bigicon->block->stream->head, (head + 1) % bigicon->block->cellsPerColumn);
}

TEST_F(BigiconSpinTest, NothingSpinsOnForAPromisingReplyAndNoNodeIsMadeAfterTheFirstSpin) {
    makeBigiconMachine(8);
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        // Counted before each spin, but compared only in the second pass: the first spin may still
        // create nodes, later ones have to reuse them.
        const int nodes = nodesBelow(scene);
        playedEffects();
        control->onSpinStart(0, 0);
        replyAtFullSpeed(kScatters);
        // Two scatters must leave the holds as they are for a plain reply, 0.3 s and 0.9 s.
        EXPECT_FLOAT_EQ(wheel(1).duration, 0.3f);
        EXPECT_FLOAT_EQ(blockEngine().duration, 0.9f);
        ASSERT_GT(stepUntil([&] { return bigicon->stopped; }), 0);
        EXPECT_EQ(countOf(playedEffects(), "excited_begin"), 0);
        EXPECT_FALSE(wheel(1).holdAfterSpeedUp);
        if (spin > 0) {
            EXPECT_EQ(nodesBelow(scene), nodes);
        }
        for (int c = 0; c < 3; ++c) EXPECT_EQ(blockColumn(c), kScatters[static_cast<std::size_t>(c + 1)]);
        reelView->calls.clear();
    }
}

TEST_F(BigiconSpinTest, TheMusicIsQuieterWhileTheBlockTurns) {
    makeBigiconMachine(1);
    control->onSpinStart(0, 0);
    // The volume is read 35 frames after the start and 30 frames after the end, so it need not
    // change within a single frame.
    t::stepFrames(35);
    EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
    replyAtFullSpeed(kPlain);
    ASSERT_GT(stepUntil([&] { return finished(); }), 0);
    t::stepFrames(30);
    EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
}

TEST_F(BigiconSpinTest, AMachineWithoutTheBlockLayerGetsNoSpinObject) {
    // Built without makeBigiconMachine, which expects a spin object to come back. The layer has to
    // be gone before create looks for it.
    makeReelMachine(1);
    reelView->reelLayers[0] = nullptr;
    // Takes out what was logged while the machine was built, so the search below sees only what
    // create logs.
    engine::SystemLog::takeCaptured();
    EXPECT_EQ(BigiconSpinImpl::create(control), nullptr);
    bool logged = false;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        logged = logged || record.text.find("no screen layer for the big-icon block of venue 1") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
