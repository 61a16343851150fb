#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Ref.h"

class FrameImpl;
class GameBaseControl;
class GameBaseShow;
class GameBaseSpin;
class GameBaseView;
class ItemImpl;
class LineImpl;
class SlotType;

namespace engine {
class Action;
class FiniteTimeAction;
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// Draws a win presentation of the ordinary reels over the machine screen: the winning cells lit in
// turn with their animation and a frame in their line's colour, the pay lines, and the other reels
// dimmed. The presentation tells it what to show; its waits call the presentation back.
class GeneralShowView : public engine::Ref {
public:
    using Entry = std::vector<std::int32_t>;

    static constexpr int kMaxReels = 5;
    static constexpr int kMaxRows = 5;
    // Highlight kinds: the special symbols from the wild on, then the ordinary line.
    static constexpr int kFirstSpecial = 10;
    static constexpr int kSpecialSymbols = 6;
    static constexpr int kScatterKind = 1;
    static constexpr int kBonusKind = 2;
    static constexpr int kJackpotKind = 3;
    static constexpr int kExpKind = 4;
    // A flight of experience stars longer than this is taken for none.
    static constexpr float kLongestExpFlight = 10;
    // The darts: their turn (1080 degrees in 0.6 s), how far off the window they land, the time of a
    // flight across the whole window, and how long they stay after landing.
    static constexpr float kDartTurn = 1080;
    static constexpr float kDartTurnTime = 0.6f;
    static constexpr float kDartOffWindow = 100;
    static constexpr float kDartWindowTime = 1.2f;
    static constexpr float kDartStay = 0.5f;
    static constexpr int kDartZOrder = 10;
    static constexpr const char* kDartFrame = "dart.png";
    // The ordinary line's highlight time, and what every wait adds to its highlight.
    static constexpr float kOrdinaryTime = 1.8f;
    static constexpr float kWaitExtra = 0.1f;
    static constexpr int kWaitTag = 227;
    // The backdrop pieces stand this far inside their cells; the dim layers' darkness.
    static constexpr float kPieceInset = 2;
    static constexpr std::uint8_t kDimOpacity = 120;
    static constexpr int kDimZOrder = 13;

    static GeneralShowView* create(GameBaseControl* control, GameBaseShow* show);
    ~GeneralShowView() override;

    virtual bool init(GameBaseControl* control, GameBaseShow* show);

    // The big-icon view lays out and lights its cells its own way; the line, jackpot, bonus and
    // scatter highlights below go through these.
    virtual void onShowBegin();
    virtual void onShowStoped();
    virtual void showItem(int reel, int row, int kind, int colourIndex);
    virtual void stopItem(int reel, int row);
    void showLineItems(const Entry& entry, bool wait);
    void stopLineItems(const Entry& entry);
    void showAllLines();
    void stopAllLines();
    void showJackpots();
    void stopJackpots();
    void showBonuses();
    void stopBonuses();
    void champShowBonuses();
    void champStopBonuses();
    void showScatters();
    void stopScatters();
    // The experience symbols of the result light and, when the screen has its experience stars, fly
    // their reward to the top bar, whose experience bar then moves to the result's experience as the
    // first stars land; the experience symbol's highlight is waited out.
    void showExpAdd();
    void stopExpAdd();
    // Every show cell carries the experience words on cells of the symbol.
    void addItemXpNode(int symbol);
    // The cascade: two darts thrown from the wild at (reel, row), one to each side off the window,
    // and the row cleared on every reel as they go.
    void updateItem(int row, int reel);

    // The kind of an ordinary line (the first after the venue's specials), and a kind's highlight time.
    int ordinaryKind() const { return specialItemCount; }
    float durationOf(int kind) const;
    // The presentation waits out the kind's highlight, then its next step runs.
    void runWait(int kind);

    std::array<engine::FiniteTimeAction*, kSpecialSymbols + 1> flipActions{};  // retained
    std::array<engine::FiniteTimeAction*, kSpecialSymbols + 1> waitActions{};  // retained
    std::array<engine::FiniteTimeAction*, kSpecialSymbols + 1> fadeActions{};  // retained
    GameBaseView* screen = nullptr;
    GameBaseShow* show = nullptr;
    GameBaseSpin* spin = nullptr;
    LineImpl* lines = nullptr;    // retained
    FrameImpl* frames = nullptr;  // retained
    // [reel][row]: a copy of each visible cell, hidden until lit; the screen's show-cell layer holds them.
    std::array<std::array<ItemImpl*, kMaxRows>, kMaxReels> showCells{};
    std::array<std::array<engine::Sprite*, kMaxRows>, kMaxReels> backdropPieces{};
    engine::Node* dimNode = nullptr;
    std::array<std::vector<engine::SkeletonAnimation*>, kSpecialSymbols> skeletonPools;  // retained
    int reelCount = 0;
    const SlotType* slotType = nullptr;
    float cellWidth = 0;
    float cellHeight = 0;

protected:
    void createItems();
    void createActions();
    // A new hidden skeleton of a special symbol, or null when the symbol has none.
    engine::SkeletonAnimation* createSkeleton(int symbol) const;
    // The name of a special symbol's skeleton files in the venue's skeleton folder; null for others.
    static const char* skeletonName(int symbol);
    // The symbol the result shows in a cell, -1 outside it.
    static int symbolAt(int reel, int row);
    // The highlight kind of a symbol: its own for the venue's specials, else the ordinary line's.
    int kindOf(int symbol) const;
    int rowsOf(int reel) const;
    // The reels an entry lights, with the row of each, and the kind they light with.
    struct LitCells {
        int line = -1;
        int kind = 0;
        std::vector<std::array<int, 2>> cells;
    };
    LitCells litCellsOf(const Entry& entry) const;
    int kindCount() const { return specialItemCount + 1; }
    ItemImpl* cellAt(int reel, int row) const;
    // A cell showing a special symbol borrows a skeleton of that symbol from its pool, and gives it
    // back when the highlights end.
    void lendSkeleton(ItemImpl* cell, int symbol);
    void takeBackSkeleton(ItemImpl* cell);

    int specialItemCount = 0;
    std::array<float, kSpecialSymbols + 1> durations{};
    // How much smaller than a cell its backdrop piece is, and the tag of the wait actions; a view
    // that differs sets them before init.
    float pieceShrink = 2 * kPieceInset;
    int waitTag = kWaitTag;
};
