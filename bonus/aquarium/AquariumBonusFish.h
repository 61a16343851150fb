#pragma once

#include "platform/scene/Node.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

// One fish of the aquarium: its kind's swimming animation, looping, in a box of the fish's size that
// a menu item takes as its picture.
class AquariumBonusFish : public engine::Node {
public:
    static AquariumBonusFish* create();
    bool init() override;

    // Kind 0 to 3 picks the animation; the box is width x height with the animation at its centre.
    bool createBg(int kind, float width, float height);

    engine::SkeletonAnimation* animation() const { return animation_; }

private:
    AquariumBonusFish() = default;

    engine::SkeletonAnimation* animation_ = nullptr;
};
