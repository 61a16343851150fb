#pragma once

#include "platform/scene/Node.h"

class TextSprite;
namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

// One covered cup on the gymnasium's shelf: opened, it shows its amount and how full it is, and its
// liquid falls as it pours.
class GymnasiumBonusCup : public engine::Node {
public:
    static GymnasiumBonusCup* create();
    bool init() override;
    bool createBg();

    // Opens the cup on an amount of a cup of `capacity`; a negative amount reads as a multiplier.
    void show(int amount, int capacity);
    void showWater(float percent);

    engine::Sprite* body() const { return body_; }
    engine::Sprite* cover() const { return cover_; }
    engine::Sprite* plate() const { return plate_; }
    engine::ProgressTimer* liquid() const { return liquid_; }
    TextSprite* valueLabel() const { return label_; }

private:
    GymnasiumBonusCup() = default;

    engine::Sprite* body_ = nullptr;
    engine::Sprite* cover_ = nullptr;
    engine::ProgressTimer* liquid_ = nullptr;
    TextSprite* label_ = nullptr;
    engine::Sprite* plate_ = nullptr;
};
