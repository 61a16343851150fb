/*
 * Models a single music track as a path and a few flags, with each command updating them and
 * adding a line to the log. A loaded track is a non-empty path_, and paused_ is true only while
 * playing_ is, a rule each command below keeps. The two volume settings are independent of the
 * track and survive stopping or changing it.
 */
#include "platform/audio/BackgroundMusicPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioLog.h"

namespace engine {

namespace {

float clampUnit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

std::string volumeText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

}  // namespace

BackgroundMusicPlayer* BackgroundMusicPlayer::getInstance() {
    static BackgroundMusicPlayer player;
    return &player;
}

// Assigns a fresh object over the static one, so pointers from getInstance stay valid.
void BackgroundMusicPlayer::resetInstance() {
    *getInstance() = BackgroundMusicPlayer();
}

void BackgroundMusicPlayer::preloadBackgroundMusic(const std::string& path) {
    AudioLog::add("music.preload " + path);
    AudioLog::checkFile(path);
    // Preloading the current track again leaves it playing; a different one replaces it and stays
    // silent until played.
    if (path != path_) {
        playing_ = paused_ = false;
    }
    path_ = path;
}

void BackgroundMusicPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    // May refer to path_ itself, in which case the assignment below is a harmless self-assignment.
    const std::string& track = path.empty() ? path_ : path;
    AudioLog::add("music.play " + track + (loop ? " loop" : ""));
    // The call has been logged by now, but with nothing loaded the state stays as it was.
    if (track.empty()) {
        return;
    }
    AudioLog::checkFile(track);
    path_ = track;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
}

void BackgroundMusicPlayer::stopBackgroundMusic(bool release) {
    AudioLog::add(release ? "music.stop release" : "music.stop");
    playing_ = paused_ = false;
    // Without release the path stays, so a later play with an empty path starts the same track.
    if (release) {
        path_.clear();
    }
}

void BackgroundMusicPlayer::pauseBackgroundMusic() {
    AudioLog::add("music.pause");
    // Pausing while stopped leaves paused_ false.
    paused_ = playing_;
}

void BackgroundMusicPlayer::resumeBackgroundMusic() {
    AudioLog::add("music.resume");
    paused_ = false;
}

void BackgroundMusicPlayer::rewindBackgroundMusic() {
    // No position is kept here, so a rewind changes no state and does not lift a pause.
    AudioLog::add("music.rewind");
}

bool BackgroundMusicPlayer::willPlayBackgroundMusic() const {
    return !path_.empty();
}

bool BackgroundMusicPlayer::isBackgroundMusicPlaying() const {
    return playing_ && !paused_;
}

float BackgroundMusicPlayer::getBackgroundMusicVolume() const {
    return volume_;
}

void BackgroundMusicPlayer::setBackgroundMusicVolume(float volume) {
    // Clamped before logging, so a request for 1.7 is stored as 1 and logged as 1.00.
    volume_ = clampUnit(volume);
    AudioLog::add("music.volume " + volumeText(volume_));
}

float BackgroundMusicPlayer::getBackgroundMusicVolumeFactor() const {
    return factor_;
}

void BackgroundMusicPlayer::setBackgroundMusicVolumeFactor(float factor) {
    factor_ = clampUnit(factor);
    AudioLog::add("music.factor " + volumeText(factor_));
}

}  // namespace engine
