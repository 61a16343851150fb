#pragma once

#include <optional>
#include <vector>

#include "bonus/BonusView.h"
#include "platform/base/Geometry.h"

class CasinoBonusCard;
class CasinoBonusOver;
class TextSprite;
namespace engine {
class Menu;
class MenuItem;
class Ref;
}  // namespace engine

// The card table's double-up game: the spin's win is the stake; for each of five face-down cards the
// player guesses red or black, or takes the win. Every guess is its own "bonus/click" and the server
// names the card and the new win; a wrong guess loses everything, five right ones open the result
// dialog. The game pays nothing itself: the card table settles whatever bonus win it returns with.
class CasinoBonusView : public BonusView<CasinoBonusView> {
public:
    static constexpr int kBonusId = 6;
    static constexpr int kCards = 5;
    // What a press asks the server: the colour guessed, or the win taken.
    static constexpr int kRed = -2;
    static constexpr int kBlack = 2;
    static constexpr int kTake = 200;
    static constexpr float kLabelWidth = 180;
    static constexpr float kDealTime = 0.5f;
    static constexpr float kFlipTime = 0.3f;
    static constexpr float kEndDelay = 1.0f;
    static constexpr int kPileZ = 120;

    static CasinoBonusView* create();
    bool init() override;

    void createBg();
    void moveCardCenter();
    void onClickGuessRedButton(engine::Ref* sender);
    void onClickGuessBlackButton(engine::Ref* sender);
    void onClickTakeWinButton(engine::Ref* sender);
    void send_helper(int guess);
    void onTakeBonusResponse(int status, void* data);
    void moveCardRight();
    void onOpenCardFinished(CasinoBonusCard* card);
    void gameOver();

    // Where the pile's card k rests, and where the played cards and the record begin.
    static engine::Vec2 pilePosition(int k);
    static engine::Vec2 historyPosition(int n);

    int stake() const { return stake_; }
    int guessesMade() const { return guessesMade_; }
    bool isDealing() const { return dealing_; }
    bool isWaiting() const { return waiting_; }
    const std::vector<CasinoBonusCard*>& pile() const { return pile_; }
    const std::vector<CasinoBonusCard*>& history() const { return history_; }
    TextSprite* winLabel() const { return winLabel_; }
    TextSprite* counterLabel() const { return counterLabel_; }
    TextSprite* nextWinLabel() const { return nextWinLabel_; }
    engine::Menu* menu() const { return menu_; }
    engine::MenuItem* takeWinButton() const { return takeWin_; }
    engine::MenuItem* redButton() const { return red_; }
    engine::MenuItem* blackButton() const { return black_; }
    CasinoBonusOver* dialog() const { return dialog_; }

private:
    // The result of the reply whose card is turning, until the card has turned.
    struct Reveal {
        double win = 0;
        int counter = 0;
    };

    void setGuessEnabled(bool enabled);
    void showWin(TextSprite* label, double win);
    void pushToHistory(CasinoBonusCard* card);

    int guessesMade_ = 0;
    int stake_ = 0;
    bool dealing_ = false;
    bool waiting_ = false;
    std::optional<Reveal> reveal_;
    std::vector<CasinoBonusCard*> pile_;
    std::vector<CasinoBonusCard*> history_;  // newest first
    TextSprite* winLabel_ = nullptr;
    TextSprite* counterLabel_ = nullptr;
    TextSprite* nextWinLabel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* takeWin_ = nullptr;
    engine::MenuItem* red_ = nullptr;
    engine::MenuItem* black_ = nullptr;
    CasinoBonusOver* dialog_ = nullptr;  // the result dialog; the base view keeps it
};
