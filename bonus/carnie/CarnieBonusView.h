#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class CarnieBonusOver;
class TextSprite;
namespace engine {
class ClippingNode;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The carnival bonus game: ten swim rings drift on the water; each tapped ring shows the next
// result of the script, coins, a multiplier or a miss, until the second miss or the tenth ring.
class CarnieBonusView : public BonusView<CarnieBonusView> {
public:
    static constexpr int kBonusId = 12;
    static constexpr int kRings = 10;
    static constexpr int kMissesToEnd = 2;
    static constexpr int kMultiplier = 2;  // the kind of a multiplier; below 1 is a miss
    // The rings' places in the ring layer.
    static const std::array<engine::Vec2, kRings> ringPos;

    static CarnieBonusView* create();
    bool init() override;

    void loadRes();
    void createBg();
    void ringCallBack(engine::Ref* sender);
    // The drift of a ring or its shadow, from where it is, for ever.
    static void runMove(engine::Node* node);
    void resetLabel();
    void gameover();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    bool isLocked() const { return inputLock_; }
    int taps() const { return taps_; }
    int misses() const { return misses_; }
    long long total() const { return total_; }
    long long multiplier() const { return multiplier_; }
    engine::MenuItem* ring(int i) const { return rings_[static_cast<std::size_t>(i)]; }
    engine::Sprite* shadow(int i) const { return shadows_[static_cast<std::size_t>(i)]; }
    engine::Sprite* missSign(int i) const { return signs_[static_cast<std::size_t>(i)]; }
    engine::Sprite* endWord() const { return endWord_; }
    engine::ClippingNode* water() const { return clip_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    // The result a tapped ring shows; null before its tap.
    static TextSprite* markLabel(engine::MenuItem* ring);
    CarnieBonusOver* dialog() const { return dialog_; }


private:
    bool inputLock_ = false;
    bool over_ = false;
    int taps_ = 0;
    int misses_ = 0;
    long long total_ = 0;
    long long multiplier_ = 1;
    engine::ClippingNode* clip_ = nullptr;
    std::array<engine::MenuItem*, kRings> rings_{};
    std::array<engine::Sprite*, kRings> shadows_{};
    std::array<engine::Sprite*, kMissesToEnd> signs_{};
    engine::Sprite* endWord_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    CarnieBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
