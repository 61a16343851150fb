#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class BlackmarketBonusBox;
class BlackmarketBonusOver;
class TextSprite;
namespace engine {
class Menu;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The black market bonus game: twelve closed boxes open on the server's next kind and value, money,
// a multiplier or a clock; the third clock makes the timer explode and ends the game.
class BlackmarketBonusView : public BonusView<BlackmarketBonusView> {
public:
    static constexpr int kBonusId = 15;
    static constexpr int kBoxes = 12;
    static constexpr int kClocksToEnd = 3;
    static constexpr int kMultiplier = 2;
    static const engine::Vec2 timerPos;

    static BlackmarketBonusView* create();
    bool init() override;

    void loadRes();
    virtual void createBg();
    void boxCallBack(engine::Ref* sender);
    void resetLabel();
    void showGameover();
    virtual void gameover();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    bool isLocked() const { return locked_; }
    bool isReady() const { return ready_; }
    int score() const { return score_; }
    int multiplier() const { return multiplier_; }
    int clocks() const { return clocks_; }
    int boxesOpened() const { return opened_; }
    BlackmarketBonusBox* box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    engine::Menu* boxMenu() const { return boxMenu_; }
    engine::Sprite* flyingClock() const { return clock_; }
    engine::Sprite* pointer() const { return pointer_; }
    engine::Sprite* timerMask() const { return timerMask_; }
    engine::Sprite* dimMask() const { return dimMask_; }
    engine::Sprite* gameoverPicture() const { return gameoverPic_; }
    engine::SkeletonAnimation* explosion() const { return boom_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    BlackmarketBonusOver* dialog() const { return dialog_; }


private:
    void timerStep();

    bool locked_ = false;
    BlackmarketBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    TextSprite* scoreLabel_ = nullptr;
    int score_ = 0;
    int multiplier_ = 1;
    int clocks_ = 0;
    int opened_ = 0;
    bool ready_ = true;
    bool over_ = false;
    engine::Sprite* gameoverPic_ = nullptr;
    engine::Sprite* clock_ = nullptr;
    engine::Sprite* dimMask_ = nullptr;
    engine::Sprite* pointer_ = nullptr;
    engine::Sprite* timerMask_ = nullptr;
    engine::SkeletonAnimation* boom_ = nullptr;
    engine::Sprite* bg_ = nullptr;
    engine::Menu* boxMenu_ = nullptr;
    std::array<BlackmarketBonusBox*, kBoxes> boxes_{};
};
