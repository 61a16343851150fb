#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class CruiseShipBonusOver;
class CruiseShipBonusPlateNode;
class ITurnplate;
class TextSprite;
namespace engine {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The cruise ship bonus game: nine gates, each tap opening the next outcome of the script, whatever
// gate is tapped: a battery, a point token worth coins or a x2 token. The third battery parts the
// shutters over a wheel, which turns to the script's segment; then the score shows the total and the
// multiplier and the game ends.
class CruiseShipBonusView : public BonusView<CruiseShipBonusView> {
public:
    static constexpr int kBonusId = 11;
    static constexpr int kGates = 9;
    static constexpr int kBatteriesToOpen = 3;
    static constexpr float kMaskDelay = 2.0f;
    static constexpr float kMaskTime = 1.0f;
    static constexpr float kEndDelay = 0.8f;
    // Outcomes of a gate.
    static constexpr int BATTERY = 0;
    static constexpr int DOUBLE = -2;

    static CruiseShipBonusView* create();
    bool init() override;

    virtual void loadRes();
    virtual void createBg();
    // Not used by this game.
    virtual void display(int) {}
    virtual void gameover();
    void initPlate();
    void clickGate(engine::Ref* sender);
    void openMask();
    void onTableCompleted(ITurnplate* wheel, float index);

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    engine::Sprite* background() const { return bg_; }
    engine::MenuItem* gate(int i) const { return gates_[static_cast<std::size_t>(i)]; }
    engine::Menu* gateMenu() const { return gateMenu_; }
    engine::Sprite* upperShutter() const { return upper_; }
    engine::Sprite* lowerShutter() const { return lower_; }
    CruiseShipBonusPlateNode* plate() const { return plate_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    CruiseShipBonusOver* dialog() const { return dialog_; }
    int taps() const { return taps_; }
    int batteries() const { return batteries_; }
    long long total() const { return total_; }
    long long multiplier() const { return multiplier_; }
    // The round's end has begun: its "bonus/click" is on its way.
    bool isEnding() const { return over_; }
    // Where a point of the build's layout, relative to the background's centre, lies in it.
    engine::Vec2 fromCentre(const engine::Vec2& offset) const;

private:
    void showScore();

    engine::Sprite* bg_ = nullptr;
    engine::Sprite* upper_ = nullptr;
    engine::Sprite* lower_ = nullptr;
    engine::Menu* gateMenu_ = nullptr;
    std::array<engine::MenuItem*, kGates> gates_{};
    CruiseShipBonusPlateNode* plate_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    CruiseShipBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    int taps_ = 0;
    int batteries_ = 0;
    long long total_ = 0;
    long long multiplier_ = 1;
    bool over_ = false;
    std::string resourceDir_;
};
