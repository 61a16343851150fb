#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class ArcadeBonusCannon;
class ArcadeBonusMonster;
class ArcadeBonusOver;
class TextSprite;
namespace engine {
class Menu;
class MenuItem;
class Ref;
}  // namespace engine

// The arcade bonus game: twelve monsters float over a starry sky and a cannon holds five shells.
// Each tapped monster takes a shell and shows the script's next value, coins or a multiplier; the
// fifth hit ends the game.
class ArcadeBonusView : public BonusView<ArcadeBonusView> {
public:
    static constexpr int kBonusId = 1;
    static constexpr int kMonsters = 12;
    static constexpr int kFirstTag = 200;
    static constexpr float kFadeTime = 1.0f;   // the board fades this long before the result shows
    static constexpr float kCountTime = 1.0f;

    static ArcadeBonusView* create();
    bool init() override;

    void createBg();
    // Lets the monsters take a tap, or not.
    void setEnable(bool enabled);
    void onClickMonster(engine::Ref* sender);
    // A hit's value reaches the score: coins add to the total, a value below 1 multiplies.
    void updateScore(int value);
    void gameover();

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    ArcadeBonusCannon* cannon() const { return cannon_; }
    ArcadeBonusMonster* monster(int i) const { return monsters_[static_cast<std::size_t>(i)]; }
    engine::MenuItem* item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    engine::Menu* menu() const { return menu_; }
    bool isEnabled() const;
    TextSprite* scoreLabel() const { return scoreLabel_; }
    ArcadeBonusOver* dialog() const { return dialog_; }
    int total() const { return total_; }
    int multiplier() const { return multiplier_; }
    bool isOver() const { return over_; }
    bool isFaded() const { return faded_; }
    bool isConfirmed() const { return confirmed_; }

private:
    // The dialog opens once both the board's fade and the server's confirmation are in.
    void openResult();

    std::array<ArcadeBonusMonster*, kMonsters> monsters_{};
    std::array<engine::MenuItem*, kMonsters> items_{};
    engine::Menu* menu_ = nullptr;
    ArcadeBonusCannon* cannon_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    int total_ = 0;
    int multiplier_ = 1;
    bool over_ = false;
    bool faded_ = false;
    bool confirmed_ = false;
    ArcadeBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
