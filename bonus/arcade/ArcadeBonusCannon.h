#pragma once

#include <array>
#include <cstddef>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

class ArcadeBonusMonster;
class ArcadeBonusView;
namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The arcade game's cannon in the bottom-left corner: five shells in its rack, each loaded, aimed
// at the tapped monster and fired along a ballistic arc; the hit reveals the script's next value.
// It sits at the view's origin, as the monsters' menu does, so a monster's place is its target.
class ArcadeBonusCannon : public engine::Node {
public:
    static constexpr int kShells = 5;
    static constexpr float kTurnSpeed = 30;      // degrees a second
    static constexpr float kLoadedAt = 35;       // a loaded shell's distance along the barrel
    static constexpr float kMuzzle = 60;
    static constexpr float kShrinkTime = 0.1f;   // a rack shell's way into the barrel
    static constexpr float kReadyAfter = 0.2f;   // the monsters take a tap this long after it
    static constexpr float kScoreDelay = 0.2f;   // a hit reaches the score this long after it
    static const engine::Vec2 kBarrel;

    static ArcadeBonusCannon* create();
    bool init() override;

    // The game it plays for, reading list 0 from `cursor` on.
    void setGame(ArcadeBonusView* view, std::size_t cursor);
    // Barrel, front, light and flying shell take the rotation (degrees, clockwise); the shell sits
    // at the muzzle.
    void rotateCannon(float degrees);
    // The next rack shell goes into the barrel; the monsters take a tap once it is in.
    void loadShell();
    // Turns towards the monster, then fires at it.
    void shootAt(ArcadeBonusMonster* monster);
    // The shell has hit: the monster shows the next value and the next shell loads (or the game ends).
    void shootEnded(ArcadeBonusMonster* monster);

    float rotation() const { return rotation_; }
    int shellsLoaded() const { return loaded_; }
    std::size_t cursor() const { return cursor_; }
    bool isTurning() const { return turning_; }
    bool isFlying() const { return flying_; }
    engine::Sprite* barrel() const { return barrel_; }
    engine::Sprite* light() const { return light_; }
    engine::Sprite* flyingShell() const { return shell_; }
    engine::Sprite* rackShell(int i) const { return rack_[static_cast<std::size_t>(i)]; }
    engine::SkeletonAnimation* explosion() const { return boom_; }

private:
    void fire(ArcadeBonusMonster* monster, float c);
    // A point `distance` along the barrel at the given rotation.
    static engine::Vec2 alongBarrel(float degrees, float distance);

    ArcadeBonusView* view_ = nullptr;
    std::size_t cursor_ = 0;
    int loaded_ = 0;
    float rotation_ = 0;
    bool turning_ = false;
    bool flying_ = false;
    engine::Sprite* barrel_ = nullptr;
    engine::Sprite* front_ = nullptr;
    engine::Sprite* light_ = nullptr;
    engine::Sprite* shell_ = nullptr;
    std::array<engine::Sprite*, kShells> rack_{};
    engine::SkeletonAnimation* boom_ = nullptr;
};
