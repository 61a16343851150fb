#pragma once

#include <string>

namespace engine {

// The one background track (engine thread only). Headless it keeps the state a device player would report and logs every
// call to AudioLog. The audible volume is volume x volume factor (machines fade the music with the
// factor, leaving the player's chosen volume alone).
class BackgroundMusicPlayer {
public:
    static BackgroundMusicPlayer* getInstance();
    static void resetInstance();  // no track, volume 1, factor 1

    void preloadBackgroundMusic(const std::string& path);
    // Plays path (or the loaded track when path is empty) from its start.
    void playBackgroundMusic(const std::string& path, bool loop);
    // Stops; with release the track is unloaded too.
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();

    // True while a track is loaded (preloaded or played and not released).
    bool willPlayBackgroundMusic() const;
    bool isBackgroundMusicPlaying() const;

    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);  // clamped to [0, 1]
    float getBackgroundMusicVolumeFactor() const;
    void setBackgroundMusicVolumeFactor(float factor);  // clamped to [0, 1]
    float getEffectiveVolume() const { return getBackgroundMusicVolume() * getBackgroundMusicVolumeFactor(); }

    const std::string& currentPath() const { return path_; }
    bool isLooping() const { return loop_; }
    bool isPaused() const { return paused_; }

private:
    BackgroundMusicPlayer() = default;

    std::string path_;
    bool playing_ = false;
    bool paused_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    float factor_ = 1.0f;
};

}  // namespace engine
