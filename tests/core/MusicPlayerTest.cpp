/*
 * Checks how MusicPlayer's static switches, its sound map and its remembered music path steer the
 * two platform players beneath it. Tests call MusicPlayer by sound key, then look for the effect
 * in BackgroundMusicPlayer, EffectPlayer, the map or the AudioLog. All of these are process-wide
 * state, so the fixture rebuilds the players before each test and turns the switches back on
 * afterwards.
 */
#include "core/audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioLog.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/audio/EffectPlayer.h"
#include "platform/log/SystemLog.h"

namespace {

using engine::AudioLog;
using engine::BackgroundMusicPlayer;
using engine::EffectPlayer;

// A player with the common sounds of the start-up scene and the releasable sounds of one venue.
class MusicPlayerTest : public ::testing::Test {
protected:
    // The platform players are reset before MusicPlayer is created and registers its sounds. The
    // closing take() drops whatever preloading recorded, so a test can later assert that nothing
    // was logged.
    void SetUp() override {
        engine::SystemLog::setCapturing(true);
        BackgroundMusicPlayer::resetInstance();
        EffectPlayer::resetInstance();
        MusicPlayer::destroyInstance();
        MusicPlayer::MusicEnabled = true;
        MusicPlayer::EffectEnabled = true;
        player = MusicPlayer::getInstance();
        // The last argument is the releasable flag: false keeps "click" through
        // unloadAllReleasable(), while true lets "spin" and "reel_stop" go.
        player->preloadEffect("click", "world/common/music/click.mp3", false);
        player->preloadEffect("spin", "game/00SRC/music/spin.mp3", true);
        player->preloadEffect("reel_stop", "game/00SRC/music/reel_stop.mp3", true);
        player->preloadBackgroundMusic("game/00SRC/music/bg.mp3");
        AudioLog::take();
    }
    void TearDown() override {
        MusicPlayer::destroyInstance();
        MusicPlayer::MusicEnabled = true;
        MusicPlayer::EffectEnabled = true;
        engine::SystemLog::setCapturing(false);
    }

    static BackgroundMusicPlayer& music() { return *BackgroundMusicPlayer::getInstance(); }

    // Borrowed from the singleton, which TearDown destroys through destroyInstance(); tests must
    // not delete it.
    MusicPlayer* player = nullptr;
};

TEST_F(MusicPlayerTest, SwitchesSilenceWhatTheyNameOnly) {
    const struct { bool musicOn; bool effectOn; } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        music().stopBackgroundMusic();
        // A fresh effect player numbers its sounds from the start, so the effect of each round can
        // be looked up as id 1 below.
        EffectPlayer::resetInstance();
        MusicPlayer::MusicEnabled = c.musicOn;
        MusicPlayer::EffectEnabled = c.effectOn;
        player->playBackgroundMusic(true);
        EXPECT_EQ(music().isBackgroundMusicPlaying(), c.musicOn);
        player->playEffect("click", true);
        const bool effectPlays = EffectPlayer::getInstance()->isEffectPlaying(1);
        EXPECT_EQ(effectPlays, c.effectOn);
    }
}

TEST_F(MusicPlayerTest, ResumeOnlyWhenMusicIsOn) {
    player->playBackgroundMusic(true);
    player->pauseBackgroundMusic();
    // Switching off after the pause makes the first resume do nothing, yet the track stays paused,
    // and the same call works once the switch is on again.
    MusicPlayer::MusicEnabled = false;
    player->resumeBackgroundMusic();
    EXPECT_FALSE(music().isBackgroundMusicPlaying());
    MusicPlayer::MusicEnabled = true;
    player->resumeBackgroundMusic();
    EXPECT_TRUE(music().isBackgroundMusicPlaying());
}

TEST_F(MusicPlayerTest, KeyTheSoundMapLacksPlaysNothing) {
    player->playEffect("wheel_tick");
    player->stopEffect("wheel_tick");
    EXPECT_TRUE(AudioLog::take().empty());
}

TEST_F(MusicPlayerTest, FirstRegistrationOfANameWins) {
    // Path and flag both differ from the first registration, so taking over either one would show.
    player->preloadEffect("click", "other/click.mp3", true);
    EXPECT_EQ(player->getSounds().at("click").path, "world/common/music/click.mp3");
    EXPECT_FALSE(player->getSounds().at("click").releasable);
}

TEST_F(MusicPlayerTest, EffectsActOnTheirLastPlay) {
    player->playEffect("spin", true);
    // playEffect() stores the id of the sound it started in the map entry. The later calls by key
    // are checked against this id, which says nothing unless a sound did start, hence the
    // assertion.
    const int id = player->getSounds().at("spin").audioId;
    ASSERT_GT(id, 0);
    player->pauseEffect("spin");
    EXPECT_TRUE(EffectPlayer::getInstance()->isEffectPaused(id));
    player->resumeEffect("spin");
    player->stopEffect("spin");
    EXPECT_FALSE(EffectPlayer::getInstance()->isEffectPlaying(id));
}

TEST_F(MusicPlayerTest, UnloadAllReleasableDropsVenueSoundsAndTheMusic) {
    player->playEffect("spin");
    player->unloadAllReleasable(true);
    EXPECT_TRUE(player->hasEffect("click"));
    EXPECT_FALSE(player->hasEffect("spin"));
    EXPECT_FALSE(player->hasEffect("reel_stop"));
    // The sound must leave the effect player's cache as well as the map.
    EXPECT_FALSE(EffectPlayer::getInstance()->isCached("game/00SRC/music/spin.mp3"));
    EXPECT_FALSE(music().willPlayBackgroundMusic());
    EXPECT_EQ(MusicPlayer::m_backgroundMusicPath, "");
}

TEST_F(MusicPlayerTest, UnloadAllReleasableCanKeepTheMusic) {
    // With false the track and its remembered path stay, but releasable effects are dropped all
    // the same.
    player->unloadAllReleasable(false);
    EXPECT_TRUE(music().willPlayBackgroundMusic());
    EXPECT_EQ(MusicPlayer::m_backgroundMusicPath, "game/00SRC/music/bg.mp3");
    EXPECT_TRUE(player->hasEffect("click"));
    EXPECT_FALSE(player->hasEffect("spin"));
}

TEST_F(MusicPlayerTest, UnloadingAMapDropsOnlyItsReleasableEntries) {
    // "click" is listed here but stays because it is not releasable. "reel_stop" is releasable but
    // stays because it is not listed.
    MusicData::SoundMap venue;
    venue["spin"] = {"game/00SRC/music/spin.mp3", -1, true};
    venue["click"] = {"world/common/music/click.mp3", -1, false};
    player->unloadEffect(venue);
    EXPECT_FALSE(player->hasEffect("spin"));
    EXPECT_TRUE(player->hasEffect("click"));
    EXPECT_TRUE(player->hasEffect("reel_stop"));
}

TEST_F(MusicPlayerTest, NewTrackReplacesTheLoadedOne) {
    // SetUp has already loaded a track. Playing takes no path, so it must start the one preloaded
    // last.
    player->preloadBackgroundMusic("world/common/music/bg.mp3");
    player->playBackgroundMusic(true);
    EXPECT_EQ(music().currentPath(), "world/common/music/bg.mp3");
    EXPECT_TRUE(music().isLooping());
}

}  // namespace
