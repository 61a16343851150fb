#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class FruitBonusOver;
class TextSprite;
namespace engine {
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// The fruit stand bonus game: sixteen fruits on a table; each tapped fruit opens on the script's next
// result, coins, a multiplier or a bad fruit, and the label rolls to the coins times the multiplier
// until the third bad fruit or the script's last result.
class FruitBonusView : public BonusView<FruitBonusView> {
public:
    static constexpr int kBonusId = 3;
    static constexpr int kFruits = 16;
    static constexpr int kBadToEnd = 3;
    static constexpr float kEndDelay = 2;
    // Played straight through the audio engine, so the sound-effect switch does not silence it.
    static constexpr const char* kEndSound = "game/10SRC/music/bonus_win.mp3";
    // The fruits' places around the background's centre.
    static const std::array<engine::Vec2, kFruits> fruitPos;

    static FruitBonusView* create();
    bool init() override;

    void loadRes();
    void createBg();
    void clickFruit(engine::Ref* sender);
    void updateScore(int result);
    void gameOver();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    int coins() const { return coins_; }
    int multiplier() const { return multiplier_; }
    int badFruits() const { return bad_; }
    int taps() const { return taps_; }
    int kind(int i) const { return kinds_[static_cast<std::size_t>(i)]; }
    engine::MenuItem* fruit(int i) const { return fruits_[static_cast<std::size_t>(i)]; }
    // The mark an opened fruit shows once its animation is over; null before.
    engine::Node* mark(int i) const { return marks_[static_cast<std::size_t>(i)]; }
    engine::Menu* menu() const { return menu_; }
    engine::Sprite* background() const { return bg_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    FruitBonusOver* dialog() const { return dialog_; }

    ~FruitBonusView() override;

private:
    void reveal(std::int32_t value, int place);
    void roll(int from, int to, const std::function<void(int)>& show);

    engine::Sprite* bg_ = nullptr;
    engine::Menu* menu_ = nullptr;  // retained
    TextSprite* scoreLabel_ = nullptr;
    FruitBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    std::array<int, kFruits> kinds_{};
    std::array<engine::MenuItem*, kFruits> fruits_{};
    std::array<engine::Node*, kFruits> marks_{};
    int coins_ = 0;
    int multiplier_ = 1;
    int bad_ = 0;
    int taps_ = 0;
    bool ending_ = false;
    bool over_ = false;
};
