#pragma once

#include <array>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"

class NightClubBonusOver;
class NightClubUnit;
class TextSprite;
namespace engine {
class Ref;
class Sprite;
}  // namespace engine

// The night club bonus game: three curtained windows; each pick drops a curtain on the server's next
// amount, added to the running total, until the script says 0 and the game is over.
class NightClubBonusView : public BonusView<NightClubBonusView> {
public:
    static constexpr int kBonusId = 4;
    static constexpr int kWindows = 3;
    static constexpr float kRevealTime = 2.0f;
    static constexpr float kGameOverTime = 2.5f;
    static constexpr float kTotalWidth = 250;

    // The window picked last.
    static int nithtClubUnitIndex;

    static NightClubBonusView* create();
    bool init() override;

    void createBg();
    void createEffect();
    void createNightClubUnit();
    void clickCurtain(engine::Ref* sender);
    void gameOver();

    // Why the game could not play the script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);

    NightClubUnit* unit(int i) const { return units_[static_cast<std::size_t>(i)]; }
    TextSprite* totalLabel() const { return totalLabel_; }
    engine::Sprite* background() const { return bg_; }
    NightClubBonusOver* dialog() const { return dialog_; }
    int total() const { return total_; }
    int pickIndex() const { return k_; }

private:
    void afterReveal(NightClubUnit* picked);

    NightClubBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
    std::size_t k_ = 0;
    engine::Sprite* bg_ = nullptr;
    TextSprite* totalLabel_ = nullptr;
    std::array<NightClubUnit*, kWindows> units_{};
    int total_ = 0;
    int previousTotal_ = 0;
    bool over_ = false;
};
