// The show cells of the standard presentation: copies of the reels' cells laid over them, lit along a
// winning line with their skeleton or a flip, and their skeletons back in the pools afterwards.
#include <gtest/gtest.h>

#include <cstddef>

#include "machine/reel/ItemImpl.h"
#include "machine/show/GeneralShowView.h"
#include "platform/scene/Sprite.h"
#include "tests/machine/support/ShowFixture.h"

namespace {

using State = GeneralShowImpl::State;
namespace t = engine::testing;

class ShowCellsTest : public lvtest::ShowFixture {
protected:
    GeneralShowView& view() { return *presentation->showView; }
    ItemImpl* cell(int reel, int row) { return view().showCells[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)]; }
    engine::Sprite* piece(int reel, int row) {
        return view().backdropPieces[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
    }
};

TEST_F(ShowCellsTest, ALitLineShowsItsCellsOverTheReelsAndHandsTheSkeletonsBack) {
    build();
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) ASSERT_NE(cell(reel, row), nullptr);
    }
    const std::size_t spareWilds = view().skeletonPools[0].size();

    auto r = result();
    // Line 0 runs along row 1: two ordinary symbols and a wild pay three of a kind.
    r->slot[0][1] = 1;
    r->slot[1][1] = 1;
    r->slot[2][1] = 10;
    r->spinWin = 600;
    r->lineWinInfo = {{0, 1, 3, 600}};
    present(r);
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) EXPECT_EQ(cell(reel, row)->symbol, r->slot[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)]);
    }
    ASSERT_TRUE(cell(2, 1)->skeleton) << "the wild borrows a skeleton";
    EXPECT_FALSE(cell(0, 1)->skeleton);

    // The line alone: the second turn of the loop.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 1) >= 0; }));
    t::stepFrames(2);
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 3; ++row) {
            const bool lit = row == 1 && reel < 3;
            EXPECT_EQ(cell(reel, row)->isVisible(), lit) << reel << "," << row;
            EXPECT_EQ(piece(reel, row)->isVisible(), lit) << "the real cell is covered: " << reel << "," << row;
        }
    }
    EXPECT_TRUE(cell(2, 1)->skeleton->isVisible()) << "the wild plays its skeleton";
    EXPECT_NE(cell(0, 1)->getScaleX(), 1.0f) << "an ordinary symbol flips";

    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLineGap, 1) >= 0; }));
    EXPECT_NEAR(presentation->timeOf(State::kLineGap, 1) - presentation->timeOf(State::kLine, 1),
                view().durationOf(0) + GeneralShowView::kWaitExtra, 2.0 / 60)
        << "the wild's highlight sets the time";
    t::stepFrames(1);
    EXPECT_FALSE(cell(0, 1)->isVisible());
    EXPECT_FALSE(piece(0, 1)->isVisible());

    presentation->stopShow();
    EXPECT_FALSE(cell(2, 1)->skeleton);
    EXPECT_EQ(view().skeletonPools[0].size(), spareWilds);
    EXPECT_FALSE(screen->showCellLayer->isVisible());
}

}  // namespace
