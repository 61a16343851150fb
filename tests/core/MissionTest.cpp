// The in-game mission badge's complete flag and the mission dialog's show and dismiss rules, which
// the win presentations rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionSprite.h"
#include "net/dao/lumenvale_types.h"
#include "platform/base/RefPtr.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Builds a star with one task per pair of count and total, in the given order. The relation
// decides how tasks combine: in the cases below, 1 adds them up, while 0 and 2 report the task
// with the greatest share done.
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
    const struct Case {
        const char* name;
        dao::MissionStar star;
        // Under relation 1 each count is capped at its total before adding: 12 of 10 counts as 10,
        // and with 0 of 10 that gives 10 of 20. Under relation 2 the shares 2/4 and 1/2 tie ahead
        // of 3/10, so the earlier task's 2 and 4 are reported.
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
    // One badge serves all cases, so the flag must be cleared as well as set: the second case
    // expects false right after a true.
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
    badge->updateInfo(empty, false, true);
    EXPECT_TRUE(badge->complete);
}

TEST_F(MissionTest, ADialogShownNotClosableWaitsForAForcedDismissal) {
    engine::RefPtr<MissionDialog2> dialog = MissionDialog2::create(scene, 600);
    ASSERT_NE(dialog, nullptr);
    int closed = 0;
    ASSERT_TRUE(dialog->show(false, [&closed] { ++closed; }, false));
    EXPECT_TRUE(dialog->isShown());
    EXPECT_FALSE(dialog->show(false, nullptr, false)) << "a shown dialog refuses";
    engine::testing::stepSeconds(1);
    // With the dialog shown as not closable, neither the explicit false nor the default argument
    // may close it or run the callback.
    dialog->dismiss(false);
    dialog->dismiss();
    engine::testing::stepSeconds(1);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(closed, 0);
    dialog->dismiss(true);
    // Checked before time is stepped, so the callback must run inside dismiss(true). Removal from
    // the parent is checked only after another second.
    EXPECT_EQ(closed, 1);
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(dialog->getParent(), nullptr);

    // Closable, and without a callback this time.
    ASSERT_TRUE(dialog->show(true, nullptr, false));
    engine::testing::stepSeconds(1);
    dialog->dismiss(false);
    engine::testing::stepSeconds(1);
    EXPECT_FALSE(dialog->isShown());
    // The count stays at 1, so the callback of the first showing is not carried over to the
    // second.
    EXPECT_EQ(closed, 1);

    // A null parent does not make create() fail; show() is the call that refuses.
    engine::RefPtr<MissionDialog2> homeless = MissionDialog2::create(nullptr, 600);
    EXPECT_FALSE(homeless->show(false, nullptr, false)) << "nowhere to show";
}

}  // namespace
