#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class CinemaBonusOver;
class CinemaBonusPlateNode;
class ITurnplate;
class TextSprite;
namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The cinema's prize wheels: a frame rises with two six-segment wheels and one spin button. The tap
// turns the left wheel to the script's coins and, half a second later, the right one to its
// multiplier; the first wheel to stop shows "coins x multiplier" and ends the round.
class CinemaBonusView : public BonusView<CinemaBonusView> {
public:
    static constexpr int kBonusId = 2;
    static constexpr int kWheels = 2;
    static constexpr int kSegments = 6;
    static constexpr float kSecondWheelDelay = 0.5f;
    static constexpr float kEndDelay = 0.8f;
    static constexpr float kRiseDelay = 1.0f;
    static constexpr float kRiseTime = 1.0f;

    // Wheels turning now; a click of the right wheel sounds only while it turns alone.
    static int runPlate;

    static CinemaBonusView* create();
    bool init() override;

    void loadRes();
    void createView();
    void createBg();
    void crateTurn();
    void createEffect();
    void createButton();
    void onClickSpinButton(engine::Ref* sender);
    void onTableCompleted(ITurnplate* wheel, float index);
    void gameover();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);
    // The folder of the current venue's files.
    static std::string venueDir();

    engine::Sprite* frame() const { return frame_; }
    CinemaBonusPlateNode* plate(int i) const { return plates_[static_cast<std::size_t>(i)]; }
    engine::MenuItemSprite* spinButton() const { return spinButton_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    CinemaBonusOver* dialog() const { return dialog_; }
    int coins() const { return coins_; }
    int multiplier() const { return multiplier_; }
    bool isEnded() const { return ended_; }
    const std::string& resourceDir() const { return resourceDir_; }
    // The segments each wheel was given at its start (index + share); 0 before it.
    float stopAt(int i) const { return stops_[static_cast<std::size_t>(i)]; }

private:
    void startWheel(int i, int index);

    engine::Sprite* frame_ = nullptr;
    std::array<CinemaBonusPlateNode*, kWheels> plates_{};
    std::array<float, kWheels> stops_{};
    engine::MenuItemSprite* spinButton_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    CinemaBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    int coins_ = 0;
    int multiplier_ = 0;
    bool ended_ = false;
    bool over_ = false;
    std::string resourceDir_;
};
