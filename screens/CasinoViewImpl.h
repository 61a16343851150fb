#pragma once

#include <array>

#include "machine/view/GameBaseView.h"
#include "platform/events/Event.h"

class Card;

namespace engine {
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The card table's screen (venue 6): fifteen cards in three rows of five, dealt from a deck pile for
// every spin and turned over column by column to show the spin result, card i standing in column
// i mod 5 and row i / 5 from the top. The buttons and counters are the standard screen's; a guess
// button, offered by the card presentation, takes the player into the card double-up game, whose
// result the screen settles when the machine's scene is back.
class CasinoViewImpl : public GameBaseView {
public:
    static constexpr int kCards = 15;
    static constexpr int kDeckCards = 10;
    static constexpr int kColumns = 5;
    static constexpr float kCounterWidth = 100;
    // Deal: one card every 0.1 s, each flying 0.15 s.
    static constexpr float kDealGap = 0.1f;
    static constexpr float kDealMove = 0.15f;
    // Collect: after the cards begin to turn down; per step of a card's distance from the piles.
    static constexpr float kCollectDelay = 0.3f;
    static constexpr float kCollectStartStep = 0.03f;
    static constexpr float kCollectMoveStep = 0.1f;
    static constexpr float kCollectRest = 0.1f;
    // Turn: the columns one after another.
    static constexpr float kColumnGap = 0.2f;
    static constexpr float kGuessScale = 0.7f;
    static constexpr float kCircleDegreesPerSecond = -240;
    static constexpr int kSpineZ = 5;
    static constexpr int kCardZ = 100;
    static constexpr int kLineZ = 101;
    static constexpr int kBackdropPiecesZ = 102;
    static constexpr int kFrameZ = 103;
    static constexpr int kShowCellZ = 104;
    static constexpr int kMenuZ = 200;
    static constexpr int kCircleZ = 201;
    static constexpr int kLabelZ = 101;

    static CasinoViewImpl* create(GameBaseControl* control);
    ~CasinoViewImpl() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool initWithControl(GameBaseControl* control) override;
    void updateLabel() override;
    void updateBetLabel() override;
    void onSpinStart() override;
    void onSpinFinished() override;
    void setButtonEnabled(bool enabled) override;
    void showParticle(const engine::Vec2& point) override;
    void hideParticle() override;
    void moveParticle(const engine::Vec2& point) override;
    void pauseParticle() override;
    void autoSpinStart() override;
    void enableFlip() override;
    void showGuessButton() override;

    void handOut();
    void collect();
    void collectCards();
    void flipCard();
    void setCard(int index, int symbol);
    void hideGuessButton();
    void enableSpin();

    void clickPaytableButton(engine::Ref* sender);
    void clickSubBetButton(engine::Ref* sender);
    void clickAddBetButton(engine::Ref* sender);
    void clickMaxBetButton(engine::Ref* sender);
    void clickSpinButton(engine::Ref* sender);
    void holdSpineButton(engine::Ref* sender);
    void clickAutoSpinButton(engine::Ref* sender);
    void clickGuessButton(engine::Ref* sender);
    void clickBackMenu(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // Where the deal puts card i: from the window's centre.
    static engine::Vec2 tableOffset(int index);

    std::array<Card*, kCards> cards{};
    std::array<Card*, kDeckCards> deckCards{};
    engine::MenuItem* guessButton = nullptr;
    engine::Sprite* guessCircle = nullptr;
    bool flipEnabled = false;
    bool dealt = false;
    bool firstDeal = true;
    bool backFromGuess = false;
    // The cards back on their piles in the current collect; each screen counts its own.
    int arrivals = 0;

protected:
    CasinoViewImpl() = default;

private:
    void createBg();
    void createButton();
    void createLabel();
    void createCards();
    void createBatch();
    void createDialog();
    // The table's looping decoration.
    void createSpine();
    void listenToKeys();
    void borrowSharedLayers();
    void arrive(Card* card);
};
