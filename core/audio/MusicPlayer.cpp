/*
 * Forwards background music to one engine player and sound effects to another, adding a registry
 * of effect names and two on/off switches. preloadEffect files a name in sounds; playEffect looks
 * it up and keeps the id of that play, which the single-effect pause, resume and stop calls then
 * use. The track path comes from preloadBackgroundMusic, which has to run before
 * playBackgroundMusic. The switches are read when a sound is requested, so flipping one does not
 * by itself stop what is already sounding.
 */
#include "core/audio/MusicPlayer.h"

#include "core/utils/StaticAutoRelease.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/audio/EffectPlayer.h"

bool MusicPlayer::MusicEnabled = true;
bool MusicPlayer::EffectEnabled = true;
std::string MusicPlayer::m_backgroundMusicPath = "not setted.";
MusicPlayer* MusicPlayer::_sharedInstance = nullptr;

namespace {

engine::BackgroundMusicPlayer& music() { return *engine::BackgroundMusicPlayer::getInstance(); }
engine::EffectPlayer& effects() { return *engine::EffectPlayer::getInstance(); }

}  // namespace

MusicPlayer* MusicPlayer::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new MusicPlayer();
        _sharedInstance->init();
    }
    return _sharedInstance;
}

void MusicPlayer::destroyInstance() {
    MusicPlayer* instance = _sharedInstance;
    // The pointer is cleared before the release, so a getInstance call made while the object is
    // being destroyed cannot hand it out.
    _sharedInstance = nullptr;
    if (instance != nullptr) instance->release();
}

// Registered on construction, so an instance created after destroyInstance registers its teardown
// again.
MusicPlayer::MusicPlayer() { StaticAutoRelease::Regist("MusicPlayer", &MusicPlayer::destroyInstance); }

MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::init() {
    // Calling effects() here obtains the effect player up front instead of at the first sound.
    effects();
    return true;
}

// The pointer refers to the map's own element, so it stays valid while other names are added or
// removed and dies when this name is erased.
MusicData::music_info* MusicPlayer::find(const std::string& name) {
    auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : &found->second;
}

// Only files the path: the effect player first hears of it in playEffect, and audioId stays -1
// until then.
void MusicPlayer::preloadEffect(const std::string& name, const std::string& file, bool releasable) {
    // The first registration of a name wins.
    sounds.emplace(name, MusicData::music_info{file, -1, releasable});
}

void MusicPlayer::preloadEffect(const MusicData::SoundMap& map) {
    for (const auto& [name, entry] : map) preloadEffect(name, entry.path, entry.releasable);
}

void MusicPlayer::unloadEffect(const std::string& name) {
    MusicData::music_info* entry = find(name);
    if (entry == nullptr) return;
    // The path has to be used before the erase, which destroys the entry holding it.
    effects().unloadEffect(entry->path);
    sounds.erase(name);
}

void MusicPlayer::unloadEffect(const MusicData::SoundMap& map) {
    for (const auto& [name, entry] : map) {
        // The flag and path are taken from the given map, not from the entry registered under the
        // same name.
        if (!entry.releasable) continue;
        effects().unloadEffect(entry.path);
        sounds.erase(name);
    }
}

void MusicPlayer::unloadAllReleasable(bool alsoMusic) {
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->second.releasable) {
            effects().unloadEffect(it->second.path);
            // erase returns the element after the removed one, so only the other branch advances
            // the iterator.
            it = sounds.erase(it);
        } else {
            ++it;
        }
    }
    if (alsoMusic) unloadBackgroundMusic();
}

void MusicPlayer::preloadBackgroundMusic(const std::string& path) {
    if (willPlayBackgroundMusic()) music().stopBackgroundMusic(true);
    m_backgroundMusicPath = path;
    music().preloadBackgroundMusic(path);
}

void MusicPlayer::unloadBackgroundMusic() {
    music().stopBackgroundMusic(true);
    m_backgroundMusicPath = "";
}

void MusicPlayer::playBackgroundMusic(bool loop) {
    // With music off the request is dropped, not remembered: after switching it on, a caller has
    // to ask again.
    if (!MusicEnabled) return;
    music().playBackgroundMusic(m_backgroundMusicPath, loop);
}

void MusicPlayer::stopBackgroundMusic(bool release) { music().stopBackgroundMusic(release); }
void MusicPlayer::pauseBackgroundMusic() { music().pauseBackgroundMusic(); }

void MusicPlayer::resumeBackgroundMusic() {
    if (!MusicEnabled) return;
    music().resumeBackgroundMusic();
}

void MusicPlayer::rewindBackgroundMusic() { music().rewindBackgroundMusic(); }
bool MusicPlayer::willPlayBackgroundMusic() { return music().willPlayBackgroundMusic(); }
bool MusicPlayer::isBackgroundMusicPlaying() { return music().isBackgroundMusicPlaying(); }
float MusicPlayer::getBackgroundMusicVolume() { return music().getBackgroundMusicVolume(); }
void MusicPlayer::setBackgroundMusicVolume(float volume) { music().setBackgroundMusicVolume(volume); }
void MusicPlayer::setBackgroundMusicVolumeFactor(float factor) { music().setBackgroundMusicVolumeFactor(factor); }

float MusicPlayer::getEffectVolume() { return effects().getEffectsVolume(); }
// Effects always play at full volume; these stay for the callers that ask.
void MusicPlayer::setEffectsVolume(float) {}
void MusicPlayer::setEffectVolume(const std::string&, float) {}
void MusicPlayer::setEffectsVolumeFactor(float) {}

void MusicPlayer::playEffect(const std::string& name, bool loop, float, float, float) {
    if (!EffectEnabled) return;
    MusicData::music_info* entry = find(name);
    if (entry == nullptr) return;
    // Each play overwrites the id, so if one name is started twice, a later pause or stop reaches
    // only the second play.
    entry->audioId = static_cast<int>(effects().playEffect(entry->path, loop));
}

void MusicPlayer::pauseEffect(const std::string& name) {
    MusicData::music_info* entry = find(name);
    // An id below zero, such as the initial -1, is held back here because the cast to unsigned
    // would turn it into a huge id.
    if (entry != nullptr && entry->audioId >= 0) effects().pauseEffect(static_cast<unsigned>(entry->audioId));
}

void MusicPlayer::resumeEffect(const std::string& name) {
    MusicData::music_info* entry = find(name);
    if (entry != nullptr && entry->audioId >= 0) effects().resumeEffect(static_cast<unsigned>(entry->audioId));
}

void MusicPlayer::stopEffect(const std::string& name) {
    MusicData::music_info* entry = find(name);
    if (entry != nullptr && entry->audioId >= 0) effects().stopEffect(static_cast<unsigned>(entry->audioId));
}

void MusicPlayer::pauseAllEffects() { effects().pauseAllEffects(); }
void MusicPlayer::resumeAllEffects() { effects().resumeAllEffects(); }
void MusicPlayer::stopAllEffects() { effects().stopAllEffects(); }
