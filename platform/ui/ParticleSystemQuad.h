#pragma once

#include <string>

#include "platform/files/Value.h"
#include "platform/scene/Node.h"

namespace engine {

// A particle effect read from a particle plist. Headless no particle is drawn: the node keeps the
// emitter's settings and its life: active from creation (or resetSystem) for `duration` seconds of the
// virtual clock (-1: for ever), then inactive, and removed from its parent when auto-remove is on.
class ParticleSystemQuad : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    // Null when the file is missing and missing assets are strict; an endless placeholder otherwise.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int count);

    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    float getElapsed() const { return elapsed_; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int count) { totalParticles_ = count; }
    float getLife() const { return life_; }
    // Each particle's life in seconds; the emission rate keeps its count over the life.
    void setLife(float life) { life_ = life; }
    float getEmissionRate() const { return life_ > 0.0f ? totalParticles_ / life_ : 0.0f; }
    const std::string& getTextureFileName() const { return textureFile_; }
    const std::string& getFile() const { return file_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // The plist's own entries, for settings this node does not model.
    const ValueMap& getSettings() const { return settings_; }

    void update(float dt) override;
    // Back on stage after a removal with cleanup (a pooled effect used again), it runs again.
    void onEnter() override;

    std::string getDescription() const override { return "ParticleSystem"; }
    std::string describe() const override;

private:
    ParticleSystemQuad() = default;
    bool initWithSettings(const ValueMap& settings, const std::string& file);

    std::string file_;
    ValueMap settings_;
    std::string textureFile_;
    int totalParticles_ = 0;
    float duration_ = kDurationInfinity;
    float life_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = false;
    bool autoRemove_ = false;
};

}  // namespace engine
