#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class ITurnplate;
class TextSprite;
class WineBarBonusOver;
class WineBarBonusPlateNode;
namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The wine bar's prize wheels: two concentric wheels of twenty segments that one tap turns at once
// in opposite directions, the outer to the script's coins, the inner to its multiplier; the first to
// stop shows "coins x multiplier" and ends the round.
class WineBarBonusView : public BonusView<WineBarBonusView> {
public:
    static constexpr int kBonusId = 7;
    static constexpr int kWheels = 2;
    static constexpr int kSegments = 20;
    static constexpr float kEndDelay = 0.8f;
    static constexpr float kScoreWidth = 240;
    static constexpr const char* kRoot = "game/07SRC/";

    static WineBarBonusView* create();
    bool init() override;

    void loadRes();
    virtual void createBg();
    void cratePlate();
    void onClickSpinButton(engine::Ref* sender);
    void onTableCompleted(ITurnplate* wheel, float index);
    virtual void gameover();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    engine::Sprite* background() const { return bg_; }
    WineBarBonusPlateNode* plate(int i) const { return plates_[static_cast<std::size_t>(i)]; }
    engine::MenuItemSprite* spinButton() const { return spinButton_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    WineBarBonusOver* dialog() const { return dialog_; }
    int coins() const { return coins_; }
    int multiplier() const { return multiplier_; }
    bool isEnded() const { return ended_; }
    const std::string& resourceDir() const { return resourceDir_; }
    // The segments each wheel was given at its start (index + share); 0 before it.
    float stopAt(int i) const { return stops_[static_cast<std::size_t>(i)]; }

private:
    engine::Sprite* bg_ = nullptr;
    std::array<WineBarBonusPlateNode*, kWheels> plates_{};
    std::array<float, kWheels> stops_{};
    engine::MenuItemSprite* spinButton_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    WineBarBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    int coins_ = 0;
    int multiplier_ = 0;
    bool ended_ = false;
    bool over_ = false;
    std::string resourceDir_ = kRoot;
};
