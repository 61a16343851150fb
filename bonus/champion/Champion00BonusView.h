#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class Champion00Over;
namespace engine {
class Label;
class Menu;
class MenuItem;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The tournament venues' bonus game: up to eight rocks lie at random places; each breaks once and
// holds nothing, a mine, gold or a gem, worth what the script gives its kind. The last one ends it.
class Champion00BonusView : public BonusView<Champion00BonusView> {
public:
    static constexpr int kBonusId = 1000;
    static constexpr int kMaxRocks = 8;
    static constexpr int kKinds = 4;
    static constexpr std::size_t kRockKinds = 0;   // the list of the rocks' kinds
    static constexpr std::size_t kKindValues = 1;  // the list of the kinds' values
    // The pictures of kinds 1 (mine), 2 (gold) and 3 (gem).
    static const std::array<std::string, 3> _itemName;
    // Where the rocks may lie on the background.
    static const std::array<engine::Vec2, kMaxRocks> _rockPos;

    static Champion00BonusView* create();
    // The game under the id the factory was given (both tournament venues play it).
    static Champion00BonusView* runFor(int bonusId);
    bool init() override;

    virtual void createBg();
    void onClickRock(engine::Ref* sender);
    void updateScore(int value);
    virtual void gameOver();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    int shownScore() const { return shownScore_; }
    int total() const { return total_; }
    int brokenCount() const { return broken_; }
    int rockCount() const { return rocks_; }
    int kindValue(int kind) const { return kindValues_[static_cast<std::size_t>(kind)]; }
    // The kind rock i shows when broken (0 for anything out of range).
    int kindOf(int rock) const;
    // The place (index into _rockPos) of rock i.
    int placeOf(int rock) const { return places_[static_cast<std::size_t>(rock)]; }
    engine::MenuItem* rock(int i) const { return rockButtons_[static_cast<std::size_t>(i)]; }
    engine::SkeletonAnimation* breakAnimation(int i) const { return breaks_[static_cast<std::size_t>(i)]; }
    engine::Sprite* background() const { return bg_; }
    engine::Menu* rockMenu() const { return menu_; }
    engine::Label* scoreLabel() const { return scoreLabel_; }
    Champion00Over* dialog() const { return dialog_; }

    ~Champion00BonusView() override;

private:
    static int nextBonusId_;

    int shownScore_ = 0;
    int total_ = 0;
    int broken_ = 0;
    int rocks_ = 0;
    std::array<int, kKinds> kindValues_{};
    bool over_ = false;
    BonusScript::Lists script_;
    std::vector<int> places_;
    engine::Sprite* bg_ = nullptr;                      // retained
    std::vector<engine::MenuItem*> rockButtons_;        // retained, in creation order
    std::vector<engine::SkeletonAnimation*> breaks_;    // retained, one per rock
    engine::Menu* menu_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    Champion00Over* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
