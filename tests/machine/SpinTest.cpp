// The standard spin object on a reel machine: the stop schedule, the anticipation, the music while
// the reels turn, venue 11's sinking wilds, the tournament reply, and the card table's spin object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "machine/spin/CasinoSpinImpl.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ReelFixture.h"

namespace {

namespace t = engine::testing;
namespace dao = com::brightharbor::lumenvale::dao::thrift;
using State = ReelMotionState;
using Slot = std::vector<std::vector<int>>;

// Indexed [reel][row], like the columns visibleColumn returns, so a landed reel can be compared
// with its entry directly. The anticipation test uses this slot as its case without any promising
// symbols.
const Slot kPlain = {{1, 2, 3}, {4, 5, 6}, {7, 1, 2}, {3, 4, 5}, {6, 7, 1}};
// Two scatters, the second on reel 2: the reels from 3 on spin on.
const Slot kScatterPair = {{Constant::SCATTER_ITEM, 1, 2}, {3, 4, 5}, {6, Constant::SCATTER_ITEM, 7}, {1, 2, 3}, {4, 5, 6}};

class SpinTest : public lvtest::ReelFixture {
protected:
    // Steps first and asks afterwards, so at least one frame passes even when the condition
    // already holds. The result is the number of frames stepped, counted from 1; the default limit
    // of 1200 frames is 20 s at 60 frames a second.
    static int stepUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int frames = 1; frames <= limit; ++frames) {
            t::stepFrames(1);
            if (done()) return frames;
        }
        // Successful counts start at 1, so callers can tell a timeout from success with a plain
        // "greater than 0".
        return -1;
    }
    Wheel1& wheel(int reel) const { return *realSpin->wheels[static_cast<std::size_t>(reel)]; }
    // The last reel stands for the whole machine here: the tests take its hold state as the sign
    // that full speed is reached.
    bool lastAtFullSpeed() const { return wheel(realSpin->reelCount - 1).state == State::hold; }
    // Reads a recorded call count, not a momentary state, so it stays true after the spin ended. A
    // further spin needs a fresh view or cleared calls before this can be asked again.
    bool finished() const { return reelView->count("onSpinFinished") > 0; }

    // A button spin whose reply comes once the reels run at full speed; steps until the holds are set.
    void spinTo(const Slot& slot) {
        // The function returns void because gtest's fatal assertions need that, and such a failure
        // leaves this helper but not the test that called it.
        control->onSpinStart(0, 0);
        ASSERT_EQ(realSpin->phase, SpinPhase::speedingUp);
        ASSERT_GT(stepUntil([&] { return lastAtFullSpeed(); }), 0);
        EXPECT_EQ(realSpin->phase, SpinPhase::waitingResult);
        // The reply has to be in the cache before onNetworkFinished runs, because that call gets a
        // null pointer and carries no data itself.
        cacheReply(slot);
        realSpin->onNetworkFinished(0, nullptr);
        ASSERT_GT(stepUntil([&] { return realSpin->phase == SpinPhase::stopping; }), 0);
    }
    static float musicVolume() { return engine::BackgroundMusicPlayer::getInstance()->getBackgroundMusicVolume(); }
};

TEST_F(SpinTest, TheReelsStopFromTheLeftAtAPaceSetByReel0sSpeedAndLandOnTheReply) {
    makeSpinMachine(0);
    spinTo(kPlain);
    // Reel i holds for i stop factors before it slows down. For reel 4 that is 4 x 0.4496 = 1.7984
    // s, which the rounded 1.80 below meets within the tolerance of 0.002.
    EXPECT_NEAR(realSpin->stopFactor, 0.4496, 1e-4);
    const double holds[] = {0, 0.45, 0.90, 1.35, 1.80};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wheel(i).state, State::hold);
        EXPECT_NEAR(wheel(i).duration, holds[i], 0.002) << "reel " << i;
    }
    // -1 marks a reel still turning, so the loop below notes just the first frame in which each
    // reel is at rest.
    std::vector<int> restFrame(5, -1);
    int frame = 0;
    ASSERT_GT(stepUntil([&] {
                  // The condition is evaluated once per stepped frame, so this counter is the
                  // frame number, and it ends at the frame in which the spin reported its end.
                  ++frame;
                  for (int i = 0; i < 5; ++i) {
                      if (restFrame[static_cast<std::size_t>(i)] < 0 && wheel(i).atRest) restFrame[static_cast<std::size_t>(i)] = frame;
                  }
                  return finished();
              }),
              0);
    // About a factor apart: each slow-down also depends on where its reel was in its cell.
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(restFrame[static_cast<std::size_t>(i)] - restFrame[static_cast<std::size_t>(i - 1)], 0.4496 * 60, 6);
    }
    // The spin ends in the very frame in which the last reel comes to rest, without a frame of
    // delay.
    EXPECT_EQ(restFrame[4], frame);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(visibleColumn(wheel(i)), kPlain[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(realSpin->stopped);
    EXPECT_EQ(realSpin->phase, SpinPhase::idle);
    EXPECT_EQ(show->begun, 1);
    // Another second passes to show that the presentation isn't begun a second time by a later
    // update.
    t::stepFrames(60);
    EXPECT_EQ(show->begun, 1);
}

TEST_F(SpinTest, AReplyBeforeFullSpeedSetsTheHoldsOnlyOnceTheReelsAreThere) {
    makeSpinMachine(0);
    control->onSpinStart(0, 0);
    // Five frames are about 0.08 s, well inside the speed-up, so the reply comes while the reels
    // are still gaining speed.
    t::stepFrames(5);
    cacheReply(kPlain);
    realSpin->onNetworkFinished(0, nullptr);
    // The reply is not evaluated in the first frame after it arrived but in the second; stepping
    // one frame at a time pins that down.
    t::stepFrames(1);
    EXPECT_FALSE(realSpin->evaluated);
    t::stepFrames(1);
    EXPECT_TRUE(realSpin->evaluated);
    EXPECT_EQ(realSpin->phase, SpinPhase::speedingUp);
    const int frames = stepUntil([&] { return realSpin->phase == SpinPhase::stopping; });
    // The speed-up lasts 0.7 s, or 42 frames, from the button. 5 + 2 frames have passed, so about
    // 35 are left: the early reply neither shortens nor lengthens it.
    EXPECT_NEAR(5 + 2 + frames, 0.7 * 60, 1.01);
    EXPECT_TRUE(lastAtFullSpeed());
    // Reel 2 holds for two factors: 2 x 0.4496 = 0.8992 s, the same schedule as for a reply that
    // came at full speed.
    EXPECT_NEAR(wheel(2).duration, 0.8992, 1e-3);
    ASSERT_GT(stepUntil([&] { return finished(); }), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(visibleColumn(wheel(i)), kPlain[static_cast<std::size_t>(i)]);
}

TEST_F(SpinTest, APromisingReplyKeepsTheLaterReelsSpinningOnceTheReelBeforeThemHasStopped) {
    // "first" is the first reel that spins on. For a reply without anticipation the spin object
    // holds 10, which lies beyond the five reels, so the checks below use "less than 5" to tell
    // the two cases apart.
    const struct Case {
        const char* name;
        Slot slot;
        int first;
    } cases[] = {{"scatter pair to reel 2", kScatterPair, 3}, {"nothing promising", kPlain, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSpinMachine(0);
        // Empties the log after the machine is built, so that the plays and stops counted below
        // belong to this spin.
        engine::AudioLog::take();
        spinTo(c.slot);
        EXPECT_EQ(realSpin->firstExcitedReel, c.first);
        const float factor = realSpin->stopFactor;
        if (c.first < 5) {
            ASSERT_GT(stepUntil([&] { return wheel(3).holdAfterSpeedUp; }), 0);
            // Reel 2 has just come to rest; the others spin on, 3 and 6 factors longer.
            EXPECT_TRUE(wheel(2).atRest);
            EXPECT_EQ(wheel(2).speed, 0);
            EXPECT_FALSE(wheel(1).holdAfterSpeedUp);
            // Counted from the reel that just stopped, each later reel gets three more factors: 3
            // for reel 3 and 6 for reel 4. With a factor of 0.4496 that is about 1.35 s and 2.70
            // s.
            EXPECT_NEAR(wheel(3).heldTime, 3 * factor, 1e-5);
            EXPECT_NEAR(wheel(4).heldTime, 6 * factor, 1e-5);
            EXPECT_EQ(wheel(3).state, State::speedUp);
            EXPECT_TRUE(wheel(4).edge->isVisible());
            EXPECT_FALSE(wheel(2).edge->isVisible());
        }
        ASSERT_GT(stepUntil([&] { return finished(); }), 0);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(visibleColumn(wheel(i)), c.slot[static_cast<std::size_t>(i)]);

        // "excited_begin" plays once and is stopped with the spin; a plain spin never touches it.
        const std::string path = MusicPlayer::getInstance()->getSounds().at("excited_begin").path;
        std::string playedId;
        int plays = 0;
        bool stoppedAfter = false;
        for (const std::string& line : engine::AudioLog::take()) {
            // rfind with position 0 is a starts-with test. The id after the last "=" is kept,
            // because the log names a stopped effect by its id and not by its path.
            if (line.rfind("effect.play " + path + " id=", 0) == 0) {
                ++plays;
                playedId = line.substr(line.rfind('=') + 1);
            }
            // Matches just after a play has been seen, so the stop must belong to this sound and
            // come later in the log.
            if (!playedId.empty() && line == "effect.stop id=" + playedId) stoppedAfter = true;
            if (c.first == 10) {
                EXPECT_EQ(line.rfind("effect.stop", 0), std::string::npos) << line;
            }
        }
        EXPECT_EQ(plays, c.first < 5 ? 1 : 0);
        EXPECT_EQ(stoppedAfter, c.first < 5);
        // The glowing edges may outlast the end of the spin by a few frames; after ten they must
        // be hidden on all five reels.
        t::stepFrames(10);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(wheel(i).edge->isVisible());
    }
}

TEST_F(SpinTest, TheMusicDucksWhileTheReelsTurnOnlyWithSoundEffectsOn) {
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        // The switch is a static that outlives the machine, so each round sets it before the reels
        // start.
        MusicPlayer::EffectEnabled = effects;
        makeSpinMachine(0);
        control->onSpinStart(0, 0);
        // The controller's own restore of the music is not the spin object's.
        engine::AudioLog::take();
        // 35 frames are about 0.58 s, still within the 0.7 s speed-up and before any reply; the
        // volume must have reached its low value by then.
        t::stepFrames(35);
        EXPECT_FLOAT_EQ(musicVolume(), effects ? 0.4f : 1.0f);
        cacheReply(kPlain);
        realSpin->onNetworkFinished(0, nullptr);
        ASSERT_GT(stepUntil([&] { return finished(); }), 0);
        // Half a second is left for the volume to come back up before it is read.
        t::stepFrames(30);
        EXPECT_FLOAT_EQ(musicVolume(), 1.0f);
        int volumeCalls = 0;
        for (const std::string& line : engine::AudioLog::take()) volumeCalls += line.rfind("music.volume", 0) == 0;
        if (effects) {
            // A direct cut down and back up would take two calls; more than two show that the
            // volume moves in steps.
            EXPECT_GT(volumeCalls, 2);
        } else {
            EXPECT_EQ(volumeCalls, 0);
        }
    }
}

TEST_F(SpinTest, InVenue11ATopRowWildMakesItsReelWildAndTheSpinEndsWhenItHasSunk) {
    makeSpinMachine(11);
    // Rows count from the bottom, so index 3 is the top of a four-row reel. Reel 4 has its wild
    // there and turns wild; reel 0 has one at index 0, the bottom row, and keeps its symbols.
    const Slot slot = {{Constant::WILD_ITEM, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 4}, {5, 6, 7, 1}, {2, 3, 4, Constant::WILD_ITEM}};
    spinTo(slot);
    ASSERT_GT(stepUntil([&] { return wheel(4).atRest; }), 0);
    // The presentation reads the whole reel as wild from now on; a wild lower down changes nothing.
    EXPECT_EQ(NetworkData::spinResponse->slot[4], (std::vector<int>(4, Constant::WILD_ITEM)));
    EXPECT_EQ(NetworkData::spinResponse->slot[0], slot[0]);
    // The reel has stopped but has not reported it yet, and that is what holds back the end of the
    // spin until the wild has sunk, about 1.5 s or 90 frames later.
    EXPECT_FALSE(wheel(4).reported);
    const int frames = stepUntil([&] { return finished(); });
    EXPECT_NEAR(frames, 1.5 * 60, 3);
    EXPECT_EQ(visibleColumn(wheel(4)), (std::vector<int>(4, Constant::WILD_ITEM)));
    EXPECT_EQ(visibleColumn(wheel(0)), slot[0]);
    EXPECT_EQ(show->begun, 1);
}

TEST_F(SpinTest, ATournamentReplyChangesTheRoundOrRefreshesTheStandings) {
    const struct Case {
        const char* name;
        bool jump;
        int lastJumpSerial;  // the round the screen last left
        std::vector<std::string> calls;
    } cases[] = {
        {"round over", true, 0, {"sendJumpRequest"}},
        {"round over, sent in the round just left", true, 7, {"reScheduleRefresh"}},
        {"round on", false, 0, {"reScheduleRefresh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 7 is also the serial passed to onChampSpinFinished below. A "round over" reply leads to
        // a jump when lastJumpSerial is 0, but with 7 that round was already left and the
        // standings are refreshed instead.
        UserData::serialId = 7;
        makeSpinMachine(1000);
        reelView->lastJumpSerial = c.lastJumpSerial;
        control->onSpinStart(0, 0);
        // Starting the spin also makes calls on the view; they are dropped so that the comparison
        // sees just what the reply caused.
        reelView->calls.clear();
        // A fresh object makes an uncopied field read 0, which tells a refresh from a jump: the
        // standings are taken over along with reScheduleRefresh and left alone when the jump is
        // sent.
        NetworkData::refreshChampResponse = boost::make_shared<dao::RefreshChampResponse>();
        dao::SpinChampResponse reply;
        reply.refresh.jumpChamp = c.jump;
        reply.refresh.prizePool = 1234.5;
        reply.refresh.selfIndex = 3;
        reply.refresh.totalUsers = 40;
        reply.refresh.nearbyUsers.resize(2);
        cacheReply(kPlain);
        realSpin->onChampSpinFinished(7, &reply);
        EXPECT_EQ(reelView->calls, c.calls);
        const bool copied = c.calls.front() == "reScheduleRefresh";
        EXPECT_EQ(NetworkData::refreshChampResponse->prizePool, copied ? 1234.5 : 0);
        EXPECT_EQ(NetworkData::refreshChampResponse->selfIndex, copied ? 3 : 0);
        EXPECT_EQ(NetworkData::refreshChampResponse->nearbyUsers.size(), copied ? 2u : 0u);
        // The tournament reply also has to drive the reels: whichever way the round went, the
        // cached result is evaluated within two frames.
        t::stepFrames(2);
        EXPECT_TRUE(realSpin->evaluated);
    }
}

TEST_F(SpinTest, TheCardTableLetsTheCardsTurnOnceItsFittedReplyIsIn) {
    makeReelMachine(6);
    engine::RefPtr<CasinoSpinImpl> cards = CasinoSpinImpl::create(control);
    ASSERT_NE(cards.get(), nullptr);
    control->setSpin(cards);
    cards->beginSpin(0, 0, 0);
    EXPECT_FALSE(cards->replyArrived);
    EXPECT_EQ(reelView->count("enableFlip"), 0);
    // A reply a reel short: the screen still gets five columns of three cards.
    cacheReply({{0, 51, 13}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    engine::SystemLog::takeCaptured();
    cards->onNetworkFinished(0, nullptr);
    EXPECT_TRUE(cards->replyArrived);
    EXPECT_EQ(reelView->count("enableFlip"), 1);
    // The short reply is filled up in place to five columns. Column 0 keeps the cards the server
    // sent, and the added column 4 has three of them.
    ASSERT_EQ(NetworkData::spinResponse->slot.size(), 5u);
    EXPECT_EQ(NetworkData::spinResponse->slot[0], (std::vector<int>{0, 51, 13}));
    EXPECT_EQ(NetworkData::spinResponse->slot[4].size(), 3u);
    // A new spin clears the flag again, so the reply of the last one can't count for it.
    cards->beginSpin();
    EXPECT_FALSE(cards->replyArrived);
}

TEST_F(SpinTest, AMachineWithoutItsReelLayersGetsNoSpinObject) {
    makeReelMachine(0);
    // The layers are looked up by the number of rows: without entry 3, creation fails at the first
    // three-row reel, which is why the message names reel 0.
    reelView->reelLayers[3] = nullptr;
    engine::SystemLog::takeCaptured();
    EXPECT_EQ(GeneralSpinImpl::create(control), nullptr);
    bool logged = false;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        logged = logged || record.text.find("no screen layer for the 3-row reel 0 of venue 0") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
