// Spins of the big-icon machines against the test server: the real spin object sends "game/spin",
// the reply comes back through the connection's worker, and the block and the two reels come to
// rest on the grid the server paid, its big squares grown as the server grew them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/Wheel1.h"
#include "machine/reel/Wheel2.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "platform/base/Create.h"
#include "testserver/Scenario.h"
#include "tests/machine/support/ReelView.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Damage;
using testserver::Forced;

int nodesBelow(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesBelow(child);
    return n;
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

    static std::vector<int> shown(const Wheel1& w) {
        std::vector<int> column;
        for (int order = 1; order <= w.rows(); ++order) column.push_back(w.itemAtOrder(order)->symbol);
        return column;
    }

    // Every visible cell of the block holds the server's symbol; a covered one is hidden under the
    // picture of its square's corner, which the server grew over it.
    void expectRestOnTheReply() {
        ASSERT_TRUE(NetworkData::spinResponse);
        const auto& slot = NetworkData::spinResponse->slot;
        ASSERT_EQ(slot.size(), 5u);
        EXPECT_EQ(shown(*spin->wheels[0]), slot[0]);
        EXPECT_EQ(shown(*spin->wheels[1]), slot[4]);
        const Wheel2& block = *spin->block;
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

}  // namespace
