#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "bonus/circus/CircusBonusTrain.h"

class CircusBonusOver;
class TextSprite;
namespace engine {
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The circus bonus game: three trains of twelve balloons roll in one after another; each tap opens
// the next value of the train's list (coins, shoot-all, siren or clown) until the third train has
// gone or the third clown is found.
class CircusBonusView : public BonusView<CircusBonusView> {
public:
    static constexpr int kBonusId = 0;
    static constexpr int kRounds = 3;
    static constexpr int kClownsToEnd = 3;
    static constexpr float kTrainGap = 920;
    static constexpr float kMoveTime = 1.6f;
    enum Value { SHOOT_ALL = -1, SIREN = -2, CLOWN = -3 };

    static CircusBonusView* create();
    bool init() override;

    void createBg();
    void move_to_center();
    void onClickBalloon(engine::Ref* sender);
    void updateScore(int value);
    void getAll();
    void refresh();
    void gameOver();

    // The next value of the running round's list; nothing past its end.
    std::optional<int> nextValue();
    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    int score() const { return score_; }
    int roundIndex() const { return round_; }
    int clowns() const { return clowns_; }
    std::size_t cursor() const { return cursor_; }
    CircusBonusTrain* train(int k) const { return trains_[static_cast<std::size_t>(k)]; }
    CircusBonusTrain* currentTrain() const { return current_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    engine::Sprite* clownMarker(int i) const { return markers_[static_cast<std::size_t>(i)]; }
    CircusBonusOver* dialog() const { return dialog_; }

    ~CircusBonusView() override;

private:
    void enableCurrent(bool enabled);

    std::array<CircusBonusTrain*, kRounds> trains_{};
    CircusBonusTrain* current_ = nullptr;
    int round_ = 0;
    int clowns_ = 0;
    int score_ = 0;
    int shownScore_ = 0;
    std::size_t cursor_ = 0;
    bool over_ = false;
    TextSprite* scoreLabel_ = nullptr;
    std::array<engine::Sprite*, kClownsToEnd> markers_{};
    std::array<engine::SkeletonAnimation*, CircusBonusTrain::kBalloons> pops_{};
    engine::SkeletonAnimation* siren_ = nullptr;
    CircusBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
