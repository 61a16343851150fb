#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class ScissorCountNode;
class ScissorTable;
class SupermarketBonusOver;
class TextSprite;
namespace engine {
class LayerColor;
class Menu;
class MenuItem;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The supermarket bonus game: one of three covered boards gives the scissors, then every pair cuts
// one of nine gift boxes open on the server's next value, coins or a multiplier.
class SupermarketBonusView : public BonusView<SupermarketBonusView> {
public:
    static constexpr int kBonusId = 13;
    static constexpr int kBoards = 3;
    static constexpr int kBoxes = 9;
    static const std::array<engine::Vec2, kBoxes> boxPos;
    static const std::array<engine::Vec2, kBoards> boardPos;

    static SupermarketBonusView* create();
    bool init() override;

    void loadRes();
    virtual void createBg();
    void showStart();
    void clickTable(int board);
    void boxCallBack(engine::Ref* sender);
    void resetLabel();
    virtual void gameover();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    bool isLocked() const { return locked_; }
    int score() const { return score_; }
    int multiplier() const { return multiplier_; }
    int scissors() const { return scissors_; }
    int scissorsUsed() const { return used_; }
    engine::MenuItemSprite* board(int i) const { return boards_[static_cast<std::size_t>(i)]; }
    ScissorTable* table(int i) const { return tables_[static_cast<std::size_t>(i)]; }
    ScissorCountNode* counter() const { return counter_; }
    engine::Menu* boxMenu() const { return boxMenu_; }
    // Box i while it is uncut; null once cut.
    engine::MenuItemSprite* box(int i) const;
    engine::Sprite* background() const { return bg_; }
    engine::LayerColor* dimLayer() const { return dim_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    SupermarketBonusOver* dialog() const { return dialog_; }


private:
    void openBox(engine::MenuItemSprite* item, const engine::Vec2& at);

    bool locked_ = false;
    bool over_ = false;
    SupermarketBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    engine::LayerColor* dim_ = nullptr;
    std::array<engine::MenuItemSprite*, kBoards> boards_{};
    std::array<ScissorTable*, kBoards> tables_{};
    ScissorCountNode* counter_ = nullptr;
    engine::Sprite* bg_ = nullptr;
    engine::Menu* boxMenu_ = nullptr;
    engine::Menu* boardMenu_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    int score_ = 0;
    int multiplier_ = 1;
    int scissors_ = 0;
    int used_ = 0;
};
