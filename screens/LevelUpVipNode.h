#pragma once

#include "platform/scene/Node.h"

class TextSprite;

namespace engine {
class Sprite;
}

// The VIP badge of the level-up dialog: the player's VIP icon and the percentage the VIP level adds
// to the level-up rewards.
class LevelUpVipNode : public engine::Node {
public:
    static constexpr float kTextWidth = 58;
    static constexpr int kHighestIcon = 6;

    static LevelUpVipNode* create();
    bool init() override;

    void reset(int vipLevel, int percent);

    engine::Sprite* getIcon() const { return icon; }
    TextSprite* getPercent() const { return percentText; }

    std::string getDescription() const override { return "LevelUpVipNode"; }

private:
    engine::Sprite* icon = nullptr;  // children
    TextSprite* percentText = nullptr;
};
