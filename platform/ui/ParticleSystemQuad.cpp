/*
 * Keeps the settings and the running time of a particle effect. Both factories put their settings
 * through initWithSettings, which fills the fields, schedules the update and starts the clock.
 * From then on update adds up the time and ends the effect once a finite duration is reached.
 */
#include "platform/ui/ParticleSystemQuad.h"

#include <cstdio>

#include "platform/files/FileUtils.h"
#include "platform/textures/AssetPolicy.h"

namespace engine {

namespace {

float number(const ValueMap& settings, const char* key, float fallback) {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second.asFloat();
}

template <typename T>
T* finish(T* node, bool ok) {
    // The node is not yet autoreleased when its init fails, so it is deleted directly.
    if (!ok) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    AssetPolicy::getInstance()->noteRequested("particle", plistFile);
    ValueMap settings = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    // An empty map counts as a missing file. If the policy lets it pass, init runs on the empty
    // map and its fallbacks give no particles and an endless duration.
    if (settings.empty() && !AssetPolicy::getInstance()->reportMissing("particle", plistFile)) {
        return nullptr;
    }
    auto* node = new ParticleSystemQuad();
    return finish(node, node->initWithSettings(settings, plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* node = new ParticleSystemQuad();
    // A single entry is enough, as the other settings fall back to their defaults.
    ValueMap settings{{"maxParticles", Value(count)}};
    return finish(node, node->initWithSettings(settings, ""));
}

bool ParticleSystemQuad::initWithSettings(const ValueMap& settings, const std::string& file) {
    if (!Node::init()) {
        return false;
    }
    file_ = file;
    settings_ = settings;
    totalParticles_ = static_cast<int>(number(settings, "maxParticles", 0.0f));
    duration_ = number(settings, "duration", kDurationInfinity);
    life_ = number(settings, "particleLifespan", 0.0f);
    auto texture = settings.find("textureFileName");
    textureFile_ = texture == settings.end() ? "" : texture->second.asString();
    // Node::init must have succeeded before this point; a failure returns early with nothing
    // scheduled.
    scheduleUpdate();
    resetSystem();
    return true;
}

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0.0f;
}

void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
}

void ParticleSystemQuad::update(float dt) {
    if (!active_) {
        return;
    }
    elapsed_ += dt;
    // The endless value is -1, which elapsed time would pass at once, so it is tested first. With
    // a duration of 2 and steps of 0.5, the fourth update ends the effect.
    if (duration_ != kDurationInfinity && elapsed_ >= duration_) {
        active_ = false;
        if (autoRemove_ && getParent()) {
            retain();  // removal from inside its own update: keep it until the frame ends
            removeFromParentAndCleanup(true);
            autorelease();
        }
    }
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    // Only the update is scheduled again. The clock and the active flag stay as they were, so a
    // finished effect also needs resetSystem to run.
    scheduleUpdate();
}

std::string ParticleSystemQuad::describe() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %s t=%g", active_ ? "active" : "stopped", static_cast<double>(elapsed_));
    // The file name is added outside the fixed buffer, so a long path isn't cut.
    return "file=" + file_ + buffer;
}

}  // namespace engine
