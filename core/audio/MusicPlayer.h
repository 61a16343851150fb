/*
 * Offers a singleton, made on first use, that plays effects by registered name and drives one
 * background track. Callers register names and set the track before playing; unregistered names
 * are ignored by the calls that play, pause, resume or stop a single effect. The switches and the
 * track path are static, so they can be set before an instance exists and outlast destroyInstance,
 * while a new instance starts with no names.
 */
#pragma once

#include <string>

#include "core/audio/MusicData.h"
#include "platform/base/Ref.h"

// The game's audio: one background track and named sound effects, silenced by two switches that the
// settings dialog changes and the device keeps. Engine thread only.
class MusicPlayer : public engine::Ref {
public:
    static MusicPlayer* getInstance();
    static void destroyInstance();

    static bool MusicEnabled;
    // Gates the start of effects only; resumeEffect and resumeAllEffects do not look at it.
    static bool EffectEnabled;
    static std::string m_backgroundMusicPath;

    ~MusicPlayer() override;

    virtual bool init();
    virtual void preloadEffect(const std::string& name, const std::string& file, bool releasable);
    virtual void preloadEffect(const MusicData::SoundMap& sounds);
    virtual void unloadEffect(const std::string& name);
    virtual void unloadEffect(const MusicData::SoundMap& sounds);
    // With alsoMusic the track is stopped and its path cleared too, so preloadBackgroundMusic has
    // to come before the next playBackgroundMusic.
    virtual void unloadAllReleasable(bool alsoMusic);
    virtual void preloadBackgroundMusic(const std::string& path);
    virtual void unloadBackgroundMusic();
    virtual void playBackgroundMusic(bool loop);
    virtual void stopBackgroundMusic(bool release);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual void setBackgroundMusicVolumeFactor(float factor);
    virtual float getEffectVolume();
    virtual void setEffectsVolume(float volume);
    virtual void setEffectVolume(const std::string& name, float volume);
    virtual void setEffectsVolumeFactor(float factor);
    virtual void playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    virtual void pauseEffect(const std::string& name);
    virtual void pauseAllEffects();
    virtual void resumeEffect(const std::string& name);
    virtual void resumeAllEffects();
    virtual void stopEffect(const std::string& name);
    virtual void stopAllEffects();

    // Refers to the live map, so unloading an effect invalidates a caller's iterator to that
    // entry.
    const MusicData::SoundMap& getSounds() const { return sounds; }
    bool hasEffect(const std::string& name) const { return sounds.count(name) != 0; }

private:
    MusicPlayer();
    // The entry of a registered name, or null.
    MusicData::music_info* find(const std::string& name);

    static MusicPlayer* _sharedInstance;
    MusicData::SoundMap sounds;
};
