// Spins of the big-icon machines against the test server: the real spin object sends "game/spin",
// the reply comes back through the connection's worker, and the block and the two reels come to
// rest on the grid the server paid, its big squares grown as the server grew them. Whole spins on
// the server's forced branches then play through the big-icon presentation: its frames sit on what
// the machine shows, and it ends at the server's balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/Wheel1.h"
#include "machine/reel/Wheel2.h"
#include "machine/lines/DrawPath.h"
#include "machine/lines/FrameImpl.h"
#include "machine/show/BigiconShowImpl.h"
#include "machine/show/BigiconShowView.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "platform/base/Create.h"
#include "testserver/Scenario.h"
#include "tests/machine/support/ReelView.h"
#include "tests/machine/support/ShowServerFixture.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Damage;
using testserver::Forced;

int nodesBelow(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesBelow(child);
    return n;
}

std::vector<int> shown(const Wheel1& w) {
    std::vector<int> column;
    for (int order = 1; order <= w.rows(); ++order) column.push_back(w.itemAtOrder(order)->symbol);
    return column;
}

// Every visible cell of the block holds the server's symbol; a covered one is hidden under the
// picture of its square's corner, which the server grew over it.
void expectBlockOnTheReply(const BigiconSpinImpl& spin) {
    ASSERT_TRUE(NetworkData::spinResponse);
    const auto& slot = NetworkData::spinResponse->slot;
    ASSERT_EQ(slot.size(), 5u);
    EXPECT_EQ(shown(*spin.wheels[0]), slot[0]);
    EXPECT_EQ(shown(*spin.wheels[1]), slot[4]);
    const Wheel2& block = *spin.block;
    const RandomEngine& stream = *block.stream;
    const int rows = block.cellsPerColumn - 4;
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(static_cast<int>(slot[static_cast<std::size_t>(c + 1)].size()), rows);
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE("reel " + std::to_string(c + 1) + " row " + std::to_string(row));
            const int paid = slot[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(row)];
            const RandomEngine::Item& item = stream.itemAt(c, 3 + row);
            EXPECT_EQ(item.symbol, paid);
            const ItemImpl* cell = block.cellAt(c, 3 + row);
            EXPECT_EQ(cell->isVisible(), item.drawn);
            if (item.drawn) {
                EXPECT_EQ(cell->symbol, paid);
                continue;
            }
            ASSERT_GE(item.cornerRow, 3);
            const ItemImpl* corner = block.cellAt(0, item.cornerRow);
            EXPECT_EQ(corner->symbol, paid);
            EXPECT_TRUE(corner->isVisible());
            EXPECT_GT(corner->size, std::max(c, row + 3 - item.cornerRow));
        }
    }
}

class BigiconServerTest : public gamecmd::GameCommandsTest {
protected:
    void TearDown() override {
        spin.reset();
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    void enter(int venue) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        server.scenario().clear();
        server.withState([](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            a->freeSpins.clear();
            a->bonus.reset();
        });
        control = engine::made(new GameBaseControl());
        view = lvtest::ReelView::create(control);
        control->view = view;
        control->addChild(view);
        nettest::runningScene()->addChild(control);
        spin = BigiconSpinImpl::create(control);
        ASSERT_NE(spin.get(), nullptr);
        control->setSpin(spin);
    }

    void spinOnce() {
        spin->beginSpin(0, 0, 0);
        ASSERT_TRUE(nettest::stepUntil([&] { return spin->stopped; }));
    }

    void expectRestOnTheReply() { expectBlockOnTheReply(*spin); }

    GameBaseControl* control = nullptr;
    lvtest::ReelView* view = nullptr;
    engine::RefPtr<BigiconSpinImpl> spin;
};

TEST_F(BigiconServerTest, TheBlockRestsOnTheServersGridInEveryForcedBranchAndMakesNoNodeAfterTheFirstSpin) {
    const Forced kinds[] = {Forced::Lose,    Forced::LineWin,   Forced::BigWin,  Forced::FiveOfAKind,
                            Forced::Bonus,   Forced::FreeSpins, Forced::Jackpot, Forced::MegaWin};
    int tries = 0;
    for (int venue : {1, 4, 8}) {
        SCOPED_TRACE("venue " + std::to_string(venue));
        enter(venue);
        if (HasFatalFailure()) return;
        int nodes = -1;
        int squares = 0;
        for (Forced kind : kinds) {
            SCOPED_TRACE(std::string(testserver::forcedName(kind)));
            ++tries;
            ASSERT_TRUE(server.scenario().force("game/spin", tries, venue, kind));
            spinOnce();
            if (HasFatalFailure()) return;
            expectRestOnTheReply();
            for (int p = 3; p < spin->block->cellsPerColumn - 1; ++p) squares += !spin->block->stream->itemAt(1, p).drawn;
            if (nodes < 0) {
                nodes = nodesBelow(nettest::runningScene());
            } else {
                EXPECT_EQ(nodesBelow(nettest::runningScene()), nodes);
            }
        }
        // The server's free draws bring squares too; then, a spoilt cell is fitted before the block
        // takes it.
        for (int n = 0; n < 6; ++n) {
            ++tries;
            spinOnce();
            expectRestOnTheReply();
            for (int p = 3; p < spin->block->cellsPerColumn - 1; ++p) squares += !spin->block->stream->itemAt(1, p).drawn;
        }
        ++tries;
        ASSERT_TRUE(server.scenario().damage("game/spin", tries, Damage::ForeignSymbol));
        spinOnce();
        expectRestOnTheReply();
        EXPECT_GT(squares, 0);
        server.journal().clear();
        control->removeFromParent();
        spin.reset();
    }
}

using BigiconShow = lvtest::TracingShowOf<BigiconShowImpl>;
using BigiconShowServerTest = lvtest::ShowServerFixture;

GameBaseSpin* bigiconReels(GameBaseControl* control) { return BigiconSpinImpl::create(control); }

// More spins than any award of free spins brings.
constexpr int kLongestSeries = 40;
// The first lines of a result whose frames are looked at.
constexpr std::size_t kLinesLookedAt = 3;

// Each frame the view draws frames a cell it shows: the cell of the place, or the corner of the
// square over it, at the size of what it shows, with the symbol the server paid there.
int expectFramesOnWhatIsShown(const BigiconShowView& view) {
    int squares = 0;
    const auto& slot = NetworkData::spinResponse->slot;
    for (const auto& [key, frame] : view.frames->shown) {
        SCOPED_TRACE("frame " + key);
        const int reel = std::stoi(key.substr(0, key.find('_')));
        const int row = std::stoi(key.substr(key.find('_') + 1));
        const ItemImpl* cell = view.showCells[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(cell->symbol, slot[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)]);
        EXPECT_EQ(frame->getName(), std::to_string(std::max(cell->size, 1)));
        EXPECT_EQ(frame->offset, cell->getPosition());
        squares += cell->size > 1;
    }
    return squares;
}

TEST_F(BigiconShowServerTest, EveryForcedBranchRestsOnThePaidGridFramesWhatIsShownAndEndsAtTheServersBalance) {
    const Forced kinds[] = {Forced::Lose,   Forced::LineWin,   Forced::FiveOfAKind, Forced::BigWin, Forced::MegaWin,
                            Forced::FreeSpins, Forced::Bonus, Forced::Jackpot,     Forced::LevelUp};
    int linesLookedAt = 0;
    int squaresFramed = 0;
    for (const int venue : {1, 4, 8}) {
        for (const Forced kind : kinds) {
            if (!testserver::canHave(*testserver::findVenue(venue), kind)) continue;
            SCOPED_TRACE(std::string(testserver::forcedName(kind)) + " in venue " + std::to_string(venue));
            bonusGames.clear();
            const auto machine = enter<BigiconShow>(venue, &bigiconReels);
            ASSERT_NE(machine.show, nullptr);
            auto* spin = dynamic_cast<BigiconSpinImpl*>(control->spin);
            ASSERT_NE(spin, nullptr);
            ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + 1, venue, kind));
            for (int next = 2; next <= kLongestSeries; ++next) {
                ASSERT_TRUE(server.scenario().force("game/spin", spinsSent + next, venue, Forced::Lose));
            }
            ASSERT_TRUE(spinToSettlement(machine)) << "stopped at step " << machine.show->state;
            EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
            EXPECT_EQ(control->showsFinished, 1);
            EXPECT_EQ(control->spinsStarted, 1 + control->freeSpinsWon);
            EXPECT_EQ(!bonusGames.empty(), kind == Forced::Bonus);
            expectBlockOnTheReply(*spin);

            // The winning lines in turn, each lit alone.
            const auto& view = *static_cast<const BigiconShowView*>(machine.show->showView);
            const std::size_t lines = std::min(NetworkData::spinResponse->lineWinInfo.size(), kLinesLookedAt);
            for (std::size_t line = 0; line < lines; ++line) {
                SCOPED_TRACE("line entry " + std::to_string(line));
                ASSERT_TRUE(nettest::stepUntil([&] {
                    return machine.show->state == GeneralShowImpl::kLineGap && machine.show->lineIndex == static_cast<int>(line);
                }));
                EXPECT_FALSE(view.frames->shown.empty());
                squaresFramed += expectFramesOnWhatIsShown(view);
                ++linesLookedAt;
            }
            leave();
        }
    }
    EXPECT_GT(linesLookedAt, 10);
    EXPECT_GT(squaresFramed, 0) << "some winning line passes through a square";
}

}  // namespace
