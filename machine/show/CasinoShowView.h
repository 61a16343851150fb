#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class CasinoItem;
class CasinoShowImpl;
class FrameImpl;
class GameBaseControl;
class GameBaseSpin;
class GameBaseView;
class LineImpl;

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

// Draws the card table's win presentation over its screen: the cards of a winning line flip on a
// piece of the table cut out under them, framed in the line's colour, with the columns dimmed and the
// pay line drawn. The line entries of this venue name their cards by column flags.
class CasinoShowView : public engine::Ref {
public:
    using Entry = std::vector<std::int32_t>;

    static constexpr int kColumns = 5;
    static constexpr int kRows = 3;
    static constexpr int kPlaces = 5;
    // The flip, fade and wait entries kept; a winning line uses the last flip and fade.
    static constexpr int kActionKinds = 5;
    static constexpr int kLineKind = 4;
    static constexpr float kFlipQuarter = 0.45f;
    static constexpr float kFadeTime = 0.36f;
    static constexpr float kFadeHold = 1.08f;
    static constexpr float kWaitTime = 1.8f;
    static constexpr const char* kTablePicture = "game/06SRC/gamebg07.png";
    // The cut-out pieces of the table: their spacing and size in the picture and on the screen.
    static constexpr float kPieceStep = 141;
    static constexpr float kPieceSize = 138;
    // The cards' spacing on the table, and the dim layers' darkness and place in the screen.
    static constexpr float kCardStepX = 140;
    static constexpr float kCardStepY = 138;
    static constexpr std::uint8_t kDimOpacity = 120;
    static constexpr int kDimZOrder = 100;

    static CasinoShowView* create(GameBaseControl* control, CasinoShowImpl* show);
    ~CasinoShowView() override;

    virtual bool init(GameBaseControl* control, CasinoShowImpl* show);

    void onShowBegin();
    void onShowStoped();
    void showAllLines();
    void stopAllLines();
    // The win arguments are not read: the entry says what to light.
    void showLineItems(int entryIndex, int win);
    void stopLineItems(int lineNumber, int win);
    void showItem(int column, int row, int kind, int lineColour);
    void stopItem(int column, int row);

    // Where the show card of a place lies: from the window's centre, columns 140 apart, rows 138
    // apart, row 0 at the bottom.
    static engine::Vec2 cardOffset(int column, int row);
    // The row a pay line takes in a column; -1 for a line the table does not have.
    static int rowOf(int line, int column);

    std::array<engine::FiniteTimeAction*, kActionKinds> flipActions{};  // retained
    std::array<engine::FiniteTimeAction*, kActionKinds> fadeActions{};  // retained
    engine::FiniteTimeAction* waitAction = nullptr;                    // retained
    CasinoShowImpl* show = nullptr;
    GameBaseSpin* spin = nullptr;
    GameBaseView* screen = nullptr;
    LineImpl* lines = nullptr;    // retained
    FrameImpl* frames = nullptr;  // retained
    // [column][row]; the screen's layers hold them.
    std::array<std::array<CasinoItem*, kPlaces>, kPlaces> showCards{};
    std::array<std::array<engine::Sprite*, kPlaces>, kPlaces> backdropPieces{};
    engine::Node* dimNode = nullptr;
    int columns = kColumns;
    int rows = kRows;

private:
    void createItems();
    void createActions();
    static bool inTable(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }
};
