#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

// Sound effects (engine thread only). playEffect returns a fresh audio id (from 1) for each play. Headless there are no
// sound lengths, so a one-shot effect counts as finished as soon as it has been started; a looping
// effect plays until it is stopped or its file is uncached. Every call is logged to AudioLog.
class EffectPlayer {
public:
    static EffectPlayer* getInstance();
    static void resetInstance();  // nothing cached or playing, volume 1, ids from 1 again

    void preloadEffect(const std::string& path);
    // Uncaches the file; its looping plays stop with it.
    void unloadEffect(const std::string& path);

    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    float getEffectsVolume() const { return volume_; }
    void setEffectsVolume(float volume);  // clamped to [0, 1]

    bool isEffectPlaying(unsigned int id) const;  // playing and not paused
    bool isEffectPaused(unsigned int id) const;
    bool isCached(const std::string& path) const { return cached_.count(path) != 0; }
    // The file an id played, "" for an unknown id.
    std::string pathOf(unsigned int id) const;

private:
    struct Play {
        std::string path;
        bool paused = false;
    };

    EffectPlayer() = default;

    std::set<std::string> cached_;
    std::map<unsigned int, std::string> played_;  // every id handed out
    std::map<unsigned int, Play> looping_;        // the plays still running
    unsigned int nextId_ = 1;
    float volume_ = 1.0f;
};

}  // namespace engine
