/*
 * Drives the music and effect players against small dummy files in a scratch folder and checks
 * both the state they report and the lines they write to the audio log. The log is shared by the
 * two players and emptied when taken, so a test that compares it must list its calls in order.
 * Warnings are captured separately, which lets a test show that a sound was found or reported
 * missing.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioLog.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/audio/EffectPlayer.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/textures/AssetPolicy.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::AudioLog;
using engine::BackgroundMusicPlayer;
using engine::EffectPlayer;
using Lines = std::vector<std::string>;

class AudioTest : public ::testing::Test {
protected:
    // The files are written here so that the paths used by the tests resolve; their content is no
    // real audio. Taking the log throws away lines left by an earlier test, and resetting the
    // asset policy forgets sounds already reported missing, which would otherwise hide a warning.
    void SetUp() override {
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
        folder.write("sounds/lobby.mp3", "x");
        folder.write("sounds/click.mp3", "x");
        folder.write("sounds/reel.mp3", "x");
        BackgroundMusicPlayer::resetInstance();
        EffectPlayer::resetInstance();
        engine::AssetPolicy::getInstance()->reset();
        AudioLog::take();
        engine::SystemLog::setCapturing(true);
    }
    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
    }

    lvtest::ScratchFolder folder;
    BackgroundMusicPlayer* music = BackgroundMusicPlayer::getInstance();
    EffectPlayer* effects = EffectPlayer::getInstance();
};

TEST_F(AudioTest, BackgroundMusicFollowsPlayPauseResumeStopAndRelease) {
    EXPECT_FALSE(music->willPlayBackgroundMusic());
    music->resumeBackgroundMusic();  // nothing loaded: stays silent
    EXPECT_FALSE(music->isBackgroundMusicPlaying());

    music->preloadBackgroundMusic("sounds/lobby.mp3");
    EXPECT_TRUE(music->willPlayBackgroundMusic());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());

    music->playBackgroundMusic("", true);  // the loaded track
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    EXPECT_TRUE(music->isLooping());
    EXPECT_EQ(music->currentPath(), "sounds/lobby.mp3");

    music->pauseBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    EXPECT_TRUE(music->isPaused());
    music->resumeBackgroundMusic();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());

    // Passing false stops the track but keeps it loaded, so it can still be played. Passing true,
    // further down, also lets go of it.
    music->stopBackgroundMusic(false);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    EXPECT_TRUE(music->willPlayBackgroundMusic());
    music->resumeBackgroundMusic();  // a stopped track does not come back by resuming
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->stopBackgroundMusic(true);
    EXPECT_FALSE(music->willPlayBackgroundMusic());

    // Calls are logged even when they have no effect, such as the first resume with nothing loaded
    // and the one after the stop. The play with an empty path is logged under the preloaded track,
    // and state queries leave no line.
    EXPECT_EQ(AudioLog::take(),
              (Lines{"music.resume", "music.preload sounds/lobby.mp3", "music.play sounds/lobby.mp3 loop",
                     "music.pause", "music.resume", "music.stop", "music.resume", "music.stop release"}));
    EXPECT_TRUE(engine::SystemLog::takeCaptured().empty());
}

TEST_F(AudioTest, MusicVolumeAndFactorAreClampedAndMultiply) {
    // Each value is clamped before the two are multiplied: a volume of 2.0 counts as 1.0, so a
    // factor of 0.4 gives 0.4 and not 0.8. Negative values count as 0 on either side.
    const struct {
        float volume, factor, effective;
    } cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.25f}, {2.0f, 0.4f, 0.4f}, {-1.0f, 1.0f, 0.0f}, {0.8f, -3.0f, 0.0f}};
    for (const auto& c : cases) {
        music->setBackgroundMusicVolume(c.volume);
        music->setBackgroundMusicVolumeFactor(c.factor);
        EXPECT_FLOAT_EQ(music->getEffectiveVolume(), c.effective) << c.volume << " x " << c.factor;
    }
}

TEST_F(AudioTest, EffectsGetFreshIdsAndOnlyLoopingPlaysKeepRunning) {
    unsigned int click = effects->playEffect("sounds/click.mp3");
    unsigned int reel = effects->playEffect("sounds/reel.mp3", true);
    unsigned int reel2 = effects->playEffect("sounds/reel.mp3", true);
    // Ids count up from 1 after the reset. Two plays of the same file get different ids, so they
    // can be paused and stopped separately.
    EXPECT_EQ(click, 1u);
    EXPECT_EQ(reel, 2u);
    EXPECT_EQ(reel2, 3u);
    EXPECT_EQ(effects->pathOf(reel), "sounds/reel.mp3");
    EXPECT_FALSE(effects->isEffectPlaying(click));  // a one-shot is done once started
    EXPECT_TRUE(effects->isEffectPlaying(reel));

    effects->pauseEffect(reel);
    EXPECT_TRUE(effects->isEffectPaused(reel));
    EXPECT_TRUE(effects->isEffectPlaying(reel2));
    effects->pauseAllEffects();
    EXPECT_FALSE(effects->isEffectPlaying(reel2));
    // Resuming all also brings back the play that had been paused on its own before.
    effects->resumeAllEffects();
    EXPECT_TRUE(effects->isEffectPlaying(reel));
    EXPECT_TRUE(effects->isEffectPlaying(reel2));

    effects->stopEffect(reel);
    EXPECT_FALSE(effects->isEffectPlaying(reel));
    effects->stopEffect(99);  // unknown ids are harmless
    effects->stopAllEffects();
    EXPECT_FALSE(effects->isEffectPlaying(reel2));

    // Uncaching a file stops its looping plays.
    unsigned int again = effects->playEffect("sounds/reel.mp3", true);
    // This play gets id 4: stopping everything does not restart the numbering.
    EXPECT_TRUE(effects->isCached("sounds/reel.mp3"));
    effects->unloadEffect("sounds/reel.mp3");
    EXPECT_FALSE(effects->isCached("sounds/reel.mp3"));
    EXPECT_FALSE(effects->isEffectPlaying(again));

    // The calls for all effects write one line, not one per play, and stopping the unknown id 99
    // is logged like any other stop.
    EXPECT_EQ(AudioLog::take(),
              (Lines{"effect.play sounds/click.mp3 id=1", "effect.play sounds/reel.mp3 loop id=2",
                     "effect.play sounds/reel.mp3 loop id=3", "effect.pause id=2", "effect.pauseAll",
                     "effect.resumeAll", "effect.stop id=2", "effect.stop id=99", "effect.stopAll",
                     "effect.play sounds/reel.mp3 loop id=4", "effect.unload sounds/reel.mp3"}));
}

TEST_F(AudioTest, AMissingSoundFileIsWarnedOnceAndStillTracked) {
    // The same missing file is used three times, through both players, yet gives one warning and
    // one entry in the missing list. The players still report it as playing, so game logic that
    // asks for the state behaves as it would with the file present.
    effects->preloadEffect("sounds/missing.mp3");
    unsigned int id = effects->playEffect("sounds/missing.mp3", true);
    music->playBackgroundMusic("sounds/missing.mp3", false);
    EXPECT_TRUE(effects->isEffectPlaying(id));
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    auto records = engine::SystemLog::takeCaptured();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, engine::SystemLog::Priority::Warn);
    EXPECT_EQ(records[0].text, "missing sound: sounds/missing.mp3");
    EXPECT_EQ(engine::AssetPolicy::getInstance()->getMissing("sound"), std::vector<std::string>{"sounds/missing.mp3"});
}

}  // namespace
