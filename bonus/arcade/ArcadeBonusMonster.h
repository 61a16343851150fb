#pragma once

#include "platform/scene/Node.h"

class TextSprite;
namespace engine {
class SkeletonAnimation;
}  // namespace engine

// One space monster of the arcade game: its looping animation until a shell hits it, then the value
// the hit revealed.
class ArcadeBonusMonster : public engine::Node {
public:
    static constexpr int kKinds = 3;
    static constexpr float kSize = 112;
    static constexpr float kValueWidth = 100;

    static ArcadeBonusMonster* create();
    bool init() override;

    // The animation of a kind (0 green, 1 yellow, 2 red), started at a random point of its loop so
    // the monsters move out of step. False when the kind has no animation.
    bool createBg(int kind);
    // Reveals a hit's value: coins, or a multiplier for a value below 1.
    void show(int value);
    bool isShooted() const;

    int kind() const { return kind_; }
    engine::SkeletonAnimation* getSkeleton() const { return skeleton_; }
    TextSprite* getLabel() const { return label_; }

private:
    int kind_ = -1;
    engine::SkeletonAnimation* skeleton_ = nullptr;
    TextSprite* label_ = nullptr;
};
