#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bonus/BonusView.h"
#include "bonus/kit/BonusScript.h"
#include "platform/base/Geometry.h"

class EgyptBonusOver;
class TextSprite;
namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine

// The Egypt catch game: rows of items fall every 5 s and the player drags a character along the
// bottom to catch them. Each catch pays its kind's value from the script; the bomb ends the game at
// once, else it ends after the last row. The round pays what was caught, capped at the server's win.
class EgyptBonusView : public BonusView<EgyptBonusView> {
public:
    static constexpr int kBonusId = 8;
    static constexpr int kPool = 25;
    static constexpr int kBomb = 0;
    static constexpr int kKinds = 4;  // 0 the bomb, 1 gold, 2 and 3 diamonds
    static constexpr float kRowPeriod = 5.0f;
    static constexpr float kSpeed = 1000.0f;
    static constexpr float kLimitInset = 80.0f;
    static constexpr float kZoneTop = 230.0f;  // above the safe area's bottom: touches below it steer
    static constexpr int kDropTag = 230;
    static constexpr float kCountdownTime = 3.0f;
    static constexpr float kRopeTime = 30.0f;
    static constexpr float kEndDelay = 2.5f;  // from the last row to the end
    // The catch box, from the character's position.
    static constexpr float kBoxLeft = -70, kBoxBottom = 30, kBoxWidth = 160, kBoxHeight = 25;

    static EgyptBonusView* create();
    bool init() override;

    static bool isTutorialFileExist();
    void createBg();
    void createEffect();
    void timerBegin();
    void start();
    void drop();
    void dropItem(int column);
    void update(float dt) override;
    void checkColision();
    void updateScoreLabel(int value);
    void showBomb();
    void gameOver();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Why the game cannot play this script to its end; nothing when it can.
    static std::optional<std::string> checkScript(const BonusScript::Lists& lists);
    // How long row k takes to fall: later rows fall faster, down to the 24th row's pace.
    static float fallTime(int row);

    // The character's catch box where it stands now.
    engine::Rect catchBox() const;
    bool isCatching() const { return running_; }
    bool isOver() const { return over_; }
    long long score() const { return score_; }
    long long shownScore() const { return shownScore_; }
    int row() const { return row_; }
    int poolIndex() const { return poolIndex_; }
    float playerX() const { return playerX_; }
    float targetX() const { return targetX_; }
    int direction() const { return direction_; }
    int trackedTouch() const { return tracked_; }
    float leftLimit() const { return leftLimit_; }
    float rightLimit() const { return rightLimit_; }
    float zoneTop() const { return zoneTop_; }
    engine::Sprite* player(int i) const { return players_[static_cast<std::size_t>(i)]; }
    engine::Sprite* item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    engine::Label* popup(int i) const { return popups_[static_cast<std::size_t>(i)]; }
    engine::SpriteBatchNode* batch() const { return batch_; }
    TextSprite* scoreLabel() const { return scoreLabel_; }
    TextSprite* countdownLabel() const { return countdown_; }
    engine::ProgressTimer* rope() const { return rope_; }
    engine::ParticleSystemQuad* flame() const { return flame_; }
    engine::EventListenerTouchOneByOne* touchListener() const { return listener_; }
    EgyptBonusOver* dialog() const { return dialog_; }

private:
    void loadRes();
    void dropItem(int row, int column);
    // The finger's point steers: toward it, whichever side of the character it is.
    void aimAt(float x);

    bool running_ = false;
    bool over_ = false;
    bool tutorialFiles_ = false;
    int poolIndex_ = 0;
    int row_ = 0;
    long long score_ = 0;
    long long shownScore_ = 0;
    float playerX_ = 0;
    float targetX_ = 0;
    float speed_ = kSpeed;
    int direction_ = 0;
    float drag_ = 0;
    int tracked_ = -1;
    float leftLimit_ = 0;
    float rightLimit_ = 0;
    float zoneTop_ = 0;
    std::array<engine::Sprite*, 3> players_{};
    std::array<engine::Sprite*, kPool> items_{};
    std::array<engine::Label*, kPool> popups_{};
    engine::SpriteBatchNode* batch_ = nullptr;
    TextSprite* scoreLabel_ = nullptr;
    TextSprite* countdown_ = nullptr;
    engine::ProgressTimer* rope_ = nullptr;
    engine::ParticleSystemQuad* flame_ = nullptr;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    EgyptBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
