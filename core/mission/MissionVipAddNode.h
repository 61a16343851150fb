#pragma once

#include "platform/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The VIP add-on under a reward: "+" and the extra amount the player's VIP level adds, on a small
// golden plate.
class MissionVipAddNode : public engine::Node {
public:
    static constexpr float kTextWidth = 80;
    static constexpr float kTextScale = 0.75f;

    static MissionVipAddNode* create();
    bool init() override;

    void reset(int amount);

    engine::Label* getLabel() const { return label; }

    std::string getDescription() const override { return "MissionVipAddNode"; }

private:
    engine::Sprite* background = nullptr;  // children
    engine::Label* label = nullptr;
};
