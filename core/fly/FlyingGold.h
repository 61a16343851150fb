#pragma once

#include "core/fly/FlyingReward.h"
#include "platform/base/RefPtr.h"

namespace engine {
class ParticleSystemQuad;
}

// Gold coins: thrown into the gold counter, burst out of the screen centre, collected from a point,
// or rained from the top during a jackpot. The top bar's gold icon is the target node, hidden while
// coins land under the collect effect.
class FlyingGold : public FlyingReward {
public:
    static FlyingGold* create();
    ~FlyingGold() override;
    bool init() override;

    // Returns the seconds until the last coin lands (0.001 when count is below 1).
    virtual float flyingGold(int count, bool fromWorld, const engine::Vec2& position, bool direct);
    virtual void explosion(int count);
    virtual void collectingGold(int count, bool fromWorld, const engine::Vec2& position);
    virtual void waterfall();
    virtual void stopWaterfall();
    virtual void waterfallUpdate(float dt);

    void setTargetPosition(const engine::Vec2& point) override;
    void setTargetNode(engine::Node* node) { targetNode = node; }
    engine::Node* getTargetNode() const { return targetNode; }
    engine::SkeletonAnimation* getCollectAnimation() const { return collectAnimation; }
    engine::ParticleSystemQuad* getCoinAddParticles() const { return coinAddParticles; }
    engine::ParticleSystemQuad* getBigWinParticles() const { return bigWinParticles; }
    bool isRaining() const;
    std::size_t boomsInUse() const { return booms.usedCount(); }
    void checkParticleUpdate(float dt);

    std::string getDescription() const override { return "FlyingGold"; }

protected:
    FlyingGold();
    void onLandingEffectBegins() override;
    void onLandingEffectEnds() override;

private:
    void burstOne(int index, int count, const engine::Vec2& centre, float phase);
    void playBoom(const engine::Vec2& position);
    void dropOne();

    engine::SkeletonAnimation* collectAnimation = nullptr;  // children
    engine::ParticleSystemQuad* coinAddParticles = nullptr;
    engine::ParticleSystemQuad* bigWinParticles = nullptr;
    engine::Node* boomLayer = nullptr;
    engine::Node* targetNode = nullptr;  // not owned: the top bar's gold icon
    FlyingPool<engine::ParticleSystemQuad> booms;
};
