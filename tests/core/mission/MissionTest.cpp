// The in-game mission badge's complete flag and the mission dialog's show and dismiss rules, which
// the win presentations rely on.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionPage.h"
#include "core/mission/MissionSprite.h"
#include "net/dao/lumenvale_types.h"
#include "net/NetworkData.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Sprite.h"
#include "core/text/TextSprite.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Builds a star from pairs of count and total. In the cases below, relation 1 adds the tasks up,
// while 0 and 2 take the single task that is furthest along.
dao::MissionStar star(int relation, const std::vector<std::pair<int, int>>& tasks) {
    dao::MissionStar s;
    s.relation = relation;
    for (const auto& [count, total] : tasks) {
        dao::MissionTask task;
        task.count = count;
        task.total = total;
        s.taskList.push_back(task);
    }
    return s;
}

class MissionTest : public lvtest::SceneFixture {};

TEST_F(MissionTest, AStarIsCompleteWhenItsTasksReachTheGoal) {
    // Shares decide, not raw counts. For {2, 4}, {1, 2} and {3, 10} they are 0.5, 0.5 and 0.3, so
    // the first 0.5 wins and gives 2 of 4. When tasks are added up, each counts at most its total:
    // 12 of 10 and 0 of 10 give 10 of 20, so extra work on one task cannot make up for another. A
    // total of zero is passed over, which also avoids a division by zero.
    const struct Case {
        const char* name;
        dao::MissionStar star;
        long long reached, required;
        bool complete;
    } cases[] = {
        {"one task of any relation done", star(0, {{1, 10}, {5, 5}}), 5, 5, true},
        {"all tasks, each up to its total", star(1, {{12, 10}, {0, 10}}), 10, 20, false},
        {"all tasks done", star(1, {{10, 10}, {3, 3}}), 13, 13, true},
        {"the furthest task counts, the earlier on a tie", star(2, {{2, 4}, {1, 2}, {3, 10}}), 2, 4, false},
        {"nothing started", star(0, {{0, 4}, {0, 2}}), 0, MissionSprite::kNothingStarted, false},
        {"a task without a total has no share", star(0, {{3, 0}, {1, 4}}), 1, 4, false},
    };
    // One badge goes through all the rows, so its flag has to be cleared as well as set; a
    // complete row is followed by an unfinished one. The RefPtr keeps it alive outside a scene.
    engine::RefPtr<MissionSprite> badge = MissionSprite::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto progress = MissionSprite::progressOf(c.star);
        EXPECT_EQ(progress.reached, c.reached);
        EXPECT_EQ(progress.required, c.required);
        dao::MissionNode node;
        node.starList.push_back(c.star);
        badge->updateInfo(node, false, true);
        EXPECT_EQ(badge->complete, c.complete);
    }
    // A node without stars changes nothing.
    badge->complete = true;
    dao::MissionNode empty;
    // The last row left the flag false and it was set to true by hand, so finding it still true
    // shows that an empty star list leaves it alone.
    badge->updateInfo(empty, false, true);
    EXPECT_TRUE(badge->complete);
}

TEST_F(MissionTest, ADialogShownNotClosableWaitsForAForcedDismissal) {
    // The RefPtr keeps the dialog alive after it leaves the scene, so that it can be shown a
    // second time.
    engine::RefPtr<MissionDialog2> dialog = MissionDialog2::create(scene, 600);
    ASSERT_NE(dialog, nullptr);
    int closed = 0;
    ASSERT_TRUE(dialog->show(false, [&closed] { ++closed; }, false));
    EXPECT_TRUE(dialog->isShown());
    EXPECT_FALSE(dialog->show(false, nullptr, false)) << "a shown dialog refuses";
    // Lets the dialog finish appearing, so that the refusals below come from its not being
    // closable and not from an unfinished entrance.
    engine::testing::stepSeconds(1);
    dialog->dismiss(false);
    // Without an argument the dismissal is not forced either, so it is refused in the same way.
    dialog->dismiss();
    engine::testing::stepSeconds(1);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(closed, 0);
    // The callback runs within this call, before any time is stepped; leaving the scene is checked
    // a second later. Code in the callback should therefore not count on the dialog being gone.
    dialog->dismiss(true);
    EXPECT_EQ(closed, 1);
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(dialog->getParent(), nullptr);

    // Closable, and without a callback this time.
    ASSERT_TRUE(dialog->show(true, nullptr, false));
    engine::testing::stepSeconds(1);
    // The same unforced call that was refused above now closes the dialog, because it was shown as
    // closable.
    dialog->dismiss(false);
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    // Still one: the callback from the first showing was not kept for the second.
    EXPECT_EQ(closed, 1);

    engine::RefPtr<MissionDialog2> homeless = MissionDialog2::create(nullptr, 600);
    EXPECT_FALSE(homeless->show(false, nullptr, false)) << "nowhere to show";
}

// The page's one button follows the node: collect for a finished star, the way to the map in the
// game (OK while there is no map to go to), nothing or OK on the map, and a stamp for a done node.
TEST_F(MissionTest, ThePageOffersTheButtonItsNodeCallsFor) {
    // Mode and visible button are separate results. GO_TO_MAP stays the mode when there is no
    // callback to go with, and the OK button is shown in place of the go button. The close button
    // is hidden in just one row, the finished star waiting to be collected.
    struct Case {
        const char* name;
        bool completedNode;
        dao::MissionStar star;
        bool inGame;
        bool goCallback;
        int currentNode;
        int mode;
        bool collect, go, ok, close, stamp;
    } cases[] = {
        {"a finished star is collected", false, star(0, {{3, 5}, {2, 2}}), true, false, 0, MissionPage::COLLECT,
         true, false, false, false, false},
        {"all tasks are wanted", false, star(1, {{3, 5}, {2, 2}}), true, true, 0, MissionPage::GO_TO_MAP, false, true,
         false, true, false},
        {"no map to go to", false, star(1, {{3, 5}}), true, false, 0, MissionPage::GO_TO_MAP, false, false, true, true,
         false},
        {"the current node on the map", false, star(0, {{1, 5}}), false, false, 7, MissionPage::NONE, false, false,
         false, true, false},
        {"another node on the map", false, star(0, {{1, 5}}), false, false, 2, MissionPage::OK, false, false, true,
         true, false},
        {"a star without tasks wants them all", false, star(1, {}), true, false, 0, MissionPage::GO_TO_MAP, false,
         false, true, true, false},
        {"a done node", true, star(0, {{5, 5}}), true, false, 0, MissionPage::NONE, false, false, false, true, true},
    };
    // The page reads the player's state from this static pointer. The test keeps its own reference
    // to the same object, so setting currentNode through info changes what the page sees.
    auto info = boost::make_shared<dao::UserMissionInfo>();
    NetworkData::missionInfo = info;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info->currentNode = c.currentNode;
        engine::RefPtr<MissionPage> page = MissionPage::create();
        ASSERT_NE(page, nullptr);
        // The in-game flag and the callback are set before updateAll, which chooses the button
        // from them.
        page->inGameDialog = c.inGame;
        // An empty function is enough, since having one is what turns OK into go.
        if (c.goCallback) page->setGoCallBack([](engine::Ref*) {});
        dao::MissionNode node;
        // Equal to currentNode in the row for the current node, which gets no button, and
        // different from the 2 in the row after it, which gets OK.
        node.nodeID = 7;
        // A completed node wins over its star: the last row has 5 of 5, yet offers no collecting,
        // only the stamp.
        node.completed = c.completedNode;
        node.starList.push_back(c.star);
        page->updateAll(node);
        EXPECT_EQ(page->getNodeIndex(), 7);
        EXPECT_EQ(page->getButtonMode(), c.mode);
        EXPECT_EQ(page->getCollectButton()->isVisible(), c.collect);
        EXPECT_EQ(page->getGoButton()->isVisible(), c.go);
        EXPECT_EQ(page->getOkButton()->isVisible(), c.ok);
        EXPECT_EQ(page->getCloseButton()->isVisible(), c.close);
        EXPECT_EQ(page->getCompletedStamp()->isVisible(), c.stamp);
    }
    // Static, so it would otherwise stay set for the tests that follow.
    NetworkData::missionInfo.reset();
}

// The rewards the star pays, in their places by how many there are.
TEST_F(MissionTest, ThePageShowsTheRewardsTheStarPays) {
    // A single reward takes the place at x = 13. When both are paid, the diamonds keep that place
    // and the gold moves left to -152.
    struct Case {
        int gold, diamond;
        bool goldShown, diamondShown;
        engine::Vec2 goldAt, diamondAt;
    } cases[] = {
        {1500, 0, true, false, {13, -146}, {}},
        {0, 2, false, true, {}, {13, -146}},
        {1500, 2, true, true, {-152, -146}, {13, -146}},
    };
    // The page is reused, so an icon hidden for one row has to come back, and the gold has to
    // move, in a later one.
    engine::RefPtr<MissionPage> page = MissionPage::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.diamond) + " diamonds");
        dao::MissionNode node;
        dao::MissionStar s = star(0, {{0, 5}});
        s.gold = c.gold;
        s.diamond = c.diamond;
        node.starList.push_back(s);
        page->updateAll(node);
        EXPECT_EQ(page->getRewardIcon(0)->isVisible(), c.goldShown);
        EXPECT_EQ(page->getRewardIcon(1)->isVisible(), c.diamondShown);
        // Positions are compared just for icons that are shown; the empty ones in the table are
        // fillers.
        if (c.goldShown) {
            EXPECT_EQ(page->getRewardIcon(0)->getPosition(), c.goldAt);
            EXPECT_EQ(page->getRewardCounter(0)->getString(), "1,500");
        }
        if (c.diamondShown) {
            EXPECT_EQ(page->getRewardIcon(1)->getPosition(), c.diamondAt);
        }
    }
}

// The dialog's own buttons and a touch outside it close it only when it is closable; shown, it fills
// its page with the player's current node.
TEST_F(MissionTest, TheDialogsPageShowsTheCurrentNodeAndItsButtonsCloseAClosableDialog) {
    auto info = boost::make_shared<dao::UserMissionInfo>();
    // Each id equals the node's index in the list. Node 2 has 4 of 4 and is finished, the others
    // have 1 of 4, so the choice of current node shows in the button.
    for (int id = 0; id < 3; ++id) {
        dao::MissionNode node;
        node.nodeID = id;
        node.starList.push_back(star(0, {{id == 2 ? 4 : 1, 4}}));
        info->nodeList.push_back(node);
    }
    info->currentNode = 2;
    NetworkData::missionInfo = info;
    engine::RefPtr<MissionDialog2> dialog = MissionDialog2::create(scene, 600);
    ASSERT_TRUE(dialog->show(false, nullptr, false));
    engine::testing::stepSeconds(1);
    // The pointer is used again after the dialog has been dismissed and reshown, so the dialog
    // must keep the same page.
    MissionPage* page = dialog->getPage();
    EXPECT_TRUE(page->inGameDialog);
    EXPECT_EQ(page->getNodeIndex(), 2);
    EXPECT_EQ(page->getButtonMode(), MissionPage::COLLECT);
    // Shown as not closable, so it takes a forced dismissal to make way for the next showing.
    dialog->dismiss(true);
    engine::testing::stepSeconds(1);

    // Changed while the dialog is away; showing it again is what refills the page.
    info->currentNode = 1;
    int closed = 0;
    ASSERT_TRUE(dialog->show(true, [&closed] { ++closed; }, false));
    engine::testing::stepSeconds(1);
    EXPECT_EQ(page->getNodeIndex(), 1);
    // Node 1 is unfinished and no way to the map was set, so OK is the button offered. The ASSERT
    // stops the test before it taps a button that is not there.
    ASSERT_TRUE(page->getOkButton()->isVisible());
    engine::testing::tapNode(page->getOkButton());
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(closed, 1);

    ASSERT_TRUE(dialog->show(true, nullptr, false));
    engine::testing::stepSeconds(1);
    // The close button has to work without a callback too.
    engine::testing::tapNode(page->getCloseButton());
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    NetworkData::missionInfo.reset();
}

}  // namespace
