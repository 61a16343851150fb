#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class GardenBonusOver;
class TextSprite;
namespace engine {
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The garden bonus game: nine flowerpots in a diamond and five waterings. Each watering grows a
// flower over the watered pot that shows the next value of the script's second list, coins or a
// multiplier, whichever pot was chosen; the fifth ends the game.
class GardenBonusView : public BonusView<GardenBonusView> {
public:
    static constexpr int kBonusId = 14;
    static constexpr int kPots = 9;
    static constexpr int kWaterings = 5;
    static constexpr float kPotSize = 150;
    // The pot layout around the background's centre.
    static const std::array<engine::Vec2, kPots> ringPos;

    static GardenBonusView* create();
    bool init() override;

    void loadRes();
    void createBg();
    void ringCallBack(engine::Ref* sender);
    void resetLabel();
    void gameover();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    bool isLocked() const { return inputLock_; }
    bool isReady() const { return ready_; }
    int waterings() const { return waterings_; }
    long long total() const { return total_; }
    long long multiplier() const { return multiplier_; }
    engine::MenuItem* pot(int i) const { return pots_[static_cast<std::size_t>(i)]; }
    engine::Sprite* smallCan(int i) const { return cans_[static_cast<std::size_t>(i)]; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    // The value a watered pot shows; null before its watering.
    static TextSprite* valueLabel(engine::MenuItem* pot);
    GardenBonusOver* dialog() const { return dialog_; }


private:
    bool inputLock_ = false;
    bool ready_ = false;
    bool over_ = false;
    int waterings_ = 0;
    long long total_ = 0;
    long long multiplier_ = 1;
    std::array<engine::MenuItem*, kPots> pots_{};
    std::array<engine::Sprite*, kWaterings> cans_{};
    TextSprite* scoreLabel_ = nullptr;
    GardenBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
