#pragma once

#include "core/fly/FlyingReward.h"

// Diamonds thrown into the diamond counter or collected from a point; no landing effect of their own.
class FlyingDiamond : public FlyingReward {
public:
    static FlyingDiamond* create();
    bool init() override;

    // Returns the seconds until the last diamond lands (0.001 when count is below 1).
    virtual float flyingDiamond(int count, bool fromWorld, const engine::Vec2& position, bool direct);
    virtual void collectingDiamond(int count, bool fromWorld, const engine::Vec2& position);

    std::string getDescription() const override { return "FlyingDiamond"; }

protected:
    FlyingDiamond();
};
