// Spins of the standard reels against the test server: the real spin object sends "game/spin", the
// reply comes back through the connection's worker, and the reels come to rest on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/Wheel1.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "platform/base/Create.h"
#include "testserver/Scenario.h"
#include "tests/machine/support/ReelView.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

using testserver::Forced;

int nodesBelow(const engine::Node* node) {
    int n = 1;
    for (const engine::Node* child : node->getChildren()) n += nodesBelow(child);
    return n;
}

class ReelServerTest : public gamecmd::GameCommandsTest {
protected:
    void TearDown() override {
        spin.reset();
        SceneType::setCurrentIndex(0);
        GameCommandsTest::TearDown();
    }

    // A machine of the venue with its screen and the standard spin object, on the running scene.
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
        spin = GeneralSpinImpl::create(control);
        ASSERT_NE(spin.get(), nullptr);
        control->setSpin(spin);
    }

    // A button spin, stepped until every reel is at rest.
    void spinOnce() {
        spin->beginSpin(0, 0, 0);
        ASSERT_TRUE(nettest::stepUntil([&] { return spin->stopped; }));
        EXPECT_EQ(spin->phase, SpinPhase::idle);
    }

    std::vector<int> shown(int reel) const {
        const Wheel1& w = *spin->wheels[static_cast<std::size_t>(reel)];
        std::vector<int> column;
        for (int order = 1; order <= w.rows(); ++order) column.push_back(w.itemAtOrder(order)->symbol);
        return column;
    }

    void expectRestOnTheReply() {
        ASSERT_TRUE(NetworkData::spinResponse);
        const auto& slot = NetworkData::spinResponse->slot;
        ASSERT_EQ(static_cast<int>(slot.size()), spin->reelCount);
        for (int i = 0; i < spin->reelCount; ++i) {
            EXPECT_EQ(shown(i), slot[static_cast<std::size_t>(i)]) << "reel " << i;
        }
    }

    GameBaseControl* control = nullptr;
    lvtest::ReelView* view = nullptr;
    engine::RefPtr<GeneralSpinImpl> spin;
};

TEST_F(ReelServerTest, TheReelsRestOnTheServersResultAndAPlainSpinAfterTheFirstMakesNoNode) {
    const struct Case {
        int venue;
        bool sink;  // the first spin is forced to bring a wild on top of a reel
    } cases[] = {{0, false}, {11, true}};
    int tries = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("venue " + std::to_string(c.venue));
        enter(c.venue);
        if (HasFatalFailure()) return;
        if (c.sink) {
            ASSERT_TRUE(server.scenario().force("game/spin", tries + 1, c.venue, Forced::Sink));
        }
        ASSERT_TRUE(server.scenario().force("game/spin", tries + 2, c.venue, Forced::Lose));
        tries += 2;

        spinOnce();
        if (HasFatalFailure()) return;
        EXPECT_EQ(server.journal().count("game/spin"), 1u);
        expectRestOnTheReply();
        if (c.sink) {
            // The sunk reel shows, and the cache holds, a column of wilds.
            bool wildReel = false;
            for (const auto& column : NetworkData::spinResponse->slot) {
                wildReel = wildReel || column == std::vector<int>(column.size(), Constant::WILD_ITEM);
            }
            EXPECT_TRUE(wildReel);
        }

        const int nodes = nodesBelow(nettest::runningScene());
        spinOnce();
        if (HasFatalFailure()) return;
        expectRestOnTheReply();
        EXPECT_EQ(nodesBelow(nettest::runningScene()), nodes);
        server.journal().clear();
        control->removeFromParent();
        spin.reset();
    }
}

}  // namespace
