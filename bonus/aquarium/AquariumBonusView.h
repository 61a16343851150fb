#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class AquariumBonusOver;
class TextSprite;
namespace engine {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The aquarium bonus game: four shoals of fish (six, five, four, three) swim into the tank one after
// the other; the fish the player taps in each shoal shows the shoal's prize, the others show the
// prizes not taken, and the taken prizes add up in the score window.
class AquariumBonusView : public BonusView<AquariumBonusView> {
public:
    static constexpr int kBonusId = 10;
    static constexpr int kStages = 4;
    static constexpr float kSwim = 1000;   // how far a fish waits off stage, and leaves
    static constexpr float kNextStage = 3;  // from a tap to the next shoal (or the end)
    static constexpr float kReveal = 1.5f;  // from a tap to the other fish's prizes

    // A shoal: its fish kind and size, its places around the background's centre, and the way it
    // swims (-1: in from the right and out to the left).
    struct Stage {
        int kind;
        engine::Size size;
        std::vector<engine::Vec2> places;
        float direction;
    };
    static const std::array<Stage, kStages> stages;

    static AquariumBonusView* create();
    bool init() override;

    void createBg();
    void createFish1() { createFish(1); }
    void createFish2() { createFish(2); }
    void createFish3() { createFish(3); }
    void createFish4() { createFish(4); }
    void moveFish1() { moveFish(1); }
    void moveFish2() { moveFish(2); }
    void moveFish3() { moveFish(3); }
    void moveFish4() { moveFish(4); }
    void clickShell(engine::Ref* sender);
    void fishAnimation(const std::vector<engine::MenuItem*>& items, int count, int index, int r);
    void refreshScore();
    void gameOver();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);
    // A prize as its labels show it: the digits, or "x" and the digits of a multiplier.
    static std::string prizeText(std::int32_t prize);

    int stage() const { return stage_; }
    long long total() const { return total_; }
    long long shownScore() const { return shownScore_; }
    // Fish `place` of stage 1 to 4.
    engine::MenuItem* fish(int stage, int place) const;
    engine::Menu* menu() const { return menu_; }
    engine::Sprite* background() const { return bg_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    AquariumBonusOver* dialog() const { return dialog_; }

private:
    void createFish(int stage);
    void moveFish(int stage);

    engine::Sprite* bg_ = nullptr;
    engine::Menu* menu_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    AquariumBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    std::array<std::vector<engine::MenuItem*>, kStages> fish_{};
    long long total_ = 0;
    long long shownScore_ = 0;
    int stage_ = 0;
    bool tapped_ = false;  // the current shoal's one tap has been taken
    bool over_ = false;
};
