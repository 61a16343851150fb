#pragma once

#include <array>
#include <vector>

#include "machine/show/GeneralShowView.h"
#include "platform/base/Geometry.h"

class BigiconSpinImpl;
class RandomEngine;

namespace engine {
class SkeletonAnimation;
}

// Draws the win presentation of the big-icon venues. Reels 1-3 show what the block's symbol stream
// holds: a square's corner cell covers its square, and a winning place under a square lights the
// square's corner with a frame of the square's size, while the block's own corner cell hides until
// the place goes dark. The special symbols animate in one version per square size, from pools kept
// per size and symbol. Lines, jackpots, bonuses and scatters light as in the standard view.
class BigiconShowView : public GeneralShowView {
public:
    static constexpr int kSizes = 4;
    // A square's backdrop piece is the cell less this, in width and height.
    static constexpr float kBigiconPieceShrink = 6;
    // The special animations lie under the show cells on their layer.
    static constexpr int kSpineZOrder = -10;
    // The block's rows below its window.
    static constexpr int kRowsBelow = 3;

    static BigiconShowView* create(GameBaseControl* control, GameBaseShow* show);
    ~BigiconShowView() override;

    bool init(GameBaseControl* control, GameBaseShow* show) override;

    void onShowBegin() override;
    void onShowStoped() override;
    void showItem(int reel, int row, int kind, int colourIndex) override;
    void stopItem(int reel, int row) override;

    // A hidden animation of a special symbol at a square size (size 2 and 3: "x2", "x3" after the
    // name), or null, logged, when the symbol has none or its files do not load.
    engine::SkeletonAnimation* createSpine(int symbol, int size) const;
    // One from the pool of that size and symbol, else a new one; retained for the caller.
    engine::SkeletonAnimation* popSpine(int symbol, int size);

    BigiconSpinImpl* bigiconSpin = nullptr;
    RandomEngine* stream = nullptr;  // the block's, taken anew at each show
    // Pools of sizes 1 to 3 by special symbol; those of size 0 are the standard view's pools.
    std::array<std::array<std::vector<engine::SkeletonAnimation*>, kSpecialSymbols>, kSizes> sizedPools;  // retained
    std::array<engine::Vec2, 5> sizeOffsets{};

private:
    // Where the highlight of a place goes: the place itself, or the corner of the square over it.
    struct Place {
        int reel;
        int row;
        bool underSquare;
    };
    Place placeOf(int reel, int row) const;
    // The block's own cell at a window place of reels 1-3.
    ItemImpl* blockCellAt(int reel, int row) const;
    std::vector<engine::SkeletonAnimation*>& poolOf(int symbol, int size);
    void giveBackSpine(ItemImpl* cell);
    int rowsInWindow() const;
};
