#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class GymnasiumBonusCup;
class GymnasiumBonusOver;
class TextSprite;
namespace engine {
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace engine

// The gymnasium bonus game: nine covered cups; each of three picks opens one on the server's next
// amount and pours it into the tube, where every quarter mark passed raises the multiplier.
class GymnasiumBonusView : public BonusView<GymnasiumBonusView> {
public:
    static constexpr int kBonusId = 5;
    static constexpr int kCups = 9;
    static constexpr int kPicks = 3;
    static constexpr double kFullPour = 4.5;  // seconds a full cup takes
    static constexpr float kEndWait = 1.0f;

    static GymnasiumBonusView* create();
    bool init() override;

    void createBg();
    void clickCup(engine::Ref* sender);
    void pourWater(int cup, int amount);
    void gameOver();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);
    // The total label's text once `poured` is in a tube of capacity `tube`: "%d x %d" past a quarter.
    static std::string totalText(std::int64_t poured, std::int32_t tube);
    // The left shelf's picture when the file loads, else its sprite frame.
    static engine::Sprite* leftShelf(const std::string& file);

    GymnasiumBonusCup* cup(int i) const { return cups_[static_cast<std::size_t>(i)]; }
    engine::MenuItemSprite* cupItem(int i) const { return items_[static_cast<std::size_t>(i)]; }
    engine::Menu* cupMenu() const { return menu_; }
    engine::ProgressTimer* tubeLiquid() const { return tubeLiquid_; }
    TextSprite* totalLabel() const { return totalLabel_; }
    TextSprite* markLabel(int i) const { return marks_[static_cast<std::size_t>(i)]; }
    engine::Sprite* shelfLeft() const { return shelfLeft_; }
    GymnasiumBonusOver* dialog() const { return dialog_; }
    std::int64_t totalPoured() const { return totalPoured_; }
    int pickIndex() const { return static_cast<int>(k_); }

private:
    engine::Sprite* bg_ = nullptr;
    engine::Sprite* shelfRight_ = nullptr;
    engine::Sprite* shelfLeft_ = nullptr;
    engine::Menu* menu_ = nullptr;
    std::array<GymnasiumBonusCup*, kCups> cups_{};
    std::array<engine::MenuItemSprite*, kCups> items_{};
    std::array<TextSprite*, 3> marks_{};
    engine::ProgressTimer* tubeLiquid_ = nullptr;
    TextSprite* totalLabel_ = nullptr;
    std::int64_t totalPoured_ = 0;
    std::size_t k_ = 0;
    GymnasiumBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    bool over_ = false;
};
