#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class ITurnplate;
class NinjaBonusOver;
class NinjaPlateNode;
class TextSprite;
namespace engine {
class MenuItem;
class Ref;
class SkeletonAnimation;
}  // namespace engine

// The ninja bonus game: three wheels in a row, the middle one large. Each tap spins the middle wheel
// onto the result the script names for it, the result adds coins or multiplies, and the wheels turn
// like a carousel to bring the next one to the middle. The third stop ends the game.
class NinjaBonusView : public BonusView<NinjaBonusView> {
public:
    static constexpr int kBonusId = 9;
    static constexpr int kWheels = 3;
    static constexpr float kSmallScale = 0.6f;
    static constexpr float kEndDelay = 0.5f;
    static constexpr float kButtonBack = 1.15f;
    // Middle, right and left, from the lower-left corner of the 960 x 640 area.
    static const std::array<engine::Vec2, kWheels> places;

    static NinjaBonusView* create();
    bool init() override;

    void loadRes();
    virtual void createBg();
    void onClickSpinButton(engine::Ref* sender);
    void onTableCompleted(ITurnplate* wheel, float index);
    void gameOver();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    // Where place i lies on the screen.
    static engine::Vec2 placeAt(int place);

    NinjaPlateNode* wheel(int i) const { return wheels_[static_cast<std::size_t>(i)]; }
    engine::MenuItem* spinButton() const { return spinButton_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    engine::SkeletonAnimation* butterfly() const { return butterfly_; }
    NinjaBonusOver* dialog() const { return dialog_; }
    int currentWheel() const { return current_; }
    long long coins() const { return coins_; }
    long long multiplier() const { return multiplier_; }
    // The round's end has begun: its "bonus/click" is on its way.
    bool isEnding() const { return over_; }
    const std::string& resourceDir() const { return resourceDir_; }

private:
    void turnCarousel(int stopped);

    std::array<NinjaPlateNode*, kWheels> wheels_{};
    engine::MenuItem* spinButton_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    engine::SkeletonAnimation* butterfly_ = nullptr;
    NinjaBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    int current_ = 0;
    long long coins_ = 0;
    long long multiplier_ = 1;
    bool over_ = false;
    std::string resourceDir_;
};
