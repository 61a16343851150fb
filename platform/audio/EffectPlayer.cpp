/*
 * Hands out an id for each effect play and tracks the rest in three containers: the files already
 * loaded, the path behind each id, and the loops not yet stopped. One-shot plays never enter
 * looping_, so pausing, resuming or stopping their ids does no more than log a line. Entries in
 * played_ last until resetInstance, so pathOf still answers after an effect has stopped or its
 * file was unloaded, and the map grows with each play.
 */
#include "platform/audio/EffectPlayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioLog.h"

namespace engine {

EffectPlayer* EffectPlayer::getInstance() {
    static EffectPlayer player;
    return &player;
}

void EffectPlayer::resetInstance() {
    *getInstance() = EffectPlayer();
}

void EffectPlayer::preloadEffect(const std::string& path) {
    AudioLog::add("effect.preload " + path);
    // Checked on every preload, even for a cached path, unlike in playEffect.
    AudioLog::checkFile(path);
    cached_.insert(path);
}

void EffectPlayer::unloadEffect(const std::string& path) {
    AudioLog::add("effect.unload " + path);
    cached_.erase(path);
    // Matches by path, so two loops of the same file, say ids 3 and 7, both end here.
    std::erase_if(looping_, [&](const auto& entry) { return entry.second.path == path; });
}

unsigned int EffectPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Stopping a play does not free its id, so a stale id does not reach a newer play unless the
    // counter restarts or wraps.
    unsigned int id = nextId_++;
    AudioLog::add("effect.play " + path + (loop ? " loop" : "") + " id=" + std::to_string(id));
    // A file is loaded, and looked for, by its first play; a reel's tick plays many times a second.
    if (cached_.insert(path).second) AudioLog::checkFile(path);
    played_[id] = path;
    if (loop) {
        looping_[id] = Play{path, false};
    }
    return id;
}

void EffectPlayer::pauseEffect(unsigned int id) {
    AudioLog::add("effect.pause id=" + std::to_string(id));
    // Uses find because operator[] would create an entry for an unknown id, and that id would then
    // count as a running loop.
    if (auto it = looping_.find(id); it != looping_.end()) {
        it->second.paused = true;
    }
}

void EffectPlayer::resumeEffect(unsigned int id) {
    AudioLog::add("effect.resume id=" + std::to_string(id));
    if (auto it = looping_.find(id); it != looping_.end()) {
        it->second.paused = false;
    }
}

void EffectPlayer::stopEffect(unsigned int id) {
    AudioLog::add("effect.stop id=" + std::to_string(id));
    looping_.erase(id);
}

void EffectPlayer::pauseAllEffects() {
    AudioLog::add("effect.pauseAll");
    // Affects the loops that exist now; one started afterwards plays normally.
    for (auto& entry : looping_) {
        entry.second.paused = true;
    }
}

void EffectPlayer::resumeAllEffects() {
    AudioLog::add("effect.resumeAll");
    // Also lifts pauses set one by one through pauseEffect.
    for (auto& entry : looping_) {
        entry.second.paused = false;
    }
}

void EffectPlayer::stopAllEffects() {
    AudioLog::add("effect.stopAll");
    looping_.clear();
}

void EffectPlayer::setEffectsVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(volume_));
    AudioLog::add(std::string("effect.volume ") + buffer);
}

bool EffectPlayer::isEffectPlaying(unsigned int id) const {
    auto it = looping_.find(id);
    return it != looping_.end() && !it->second.paused;
}

bool EffectPlayer::isEffectPaused(unsigned int id) const {
    auto it = looping_.find(id);
    // False for stopped, one-shot and unknown ids, as isEffectPlaying is, so a false from one does
    // not imply a true from the other.
    return it != looping_.end() && it->second.paused;
}

std::string EffectPlayer::pathOf(unsigned int id) const {
    auto it = played_.find(id);
    return it == played_.end() ? "" : it->second;
}

}  // namespace engine
