#include "core/mission/MissionSprite.h"

#include <algorithm>

#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionPage.h"
#include "net/dao/lumenvale_types.h"
#include "platform/base/Create.h"

MissionSprite* MissionSprite::create() { return engine::made(new MissionSprite()); }

bool MissionSprite::init() { return Node::init(); }

MissionSprite::Progress MissionSprite::progressOf(const MissionStar& star) {
    Progress progress;
    if (star.relation == 1) {
        // Every task counts, each up to its own total.
        for (const auto& task : star.taskList) {
            progress.reached += std::min(task.count, task.total);
            progress.required += task.total;
        }
        return progress;
    }
    // The task furthest on counts alone; an earlier one wins a tie. A task without a total has no
    // share to compare.
    progress.required = kNothingStarted;
    double best = 0;
    for (const auto& task : star.taskList) {
        if (task.total <= 0) continue;
        const double share = static_cast<double>(task.count) * 100 / task.total;
        if (share > best) {
            best = share;
            progress.reached = task.count;
            progress.required = task.total;
        }
    }
    return progress;
}

void MissionSprite::updateInfo(MissionNode& node, bool force, bool refresh) {
    if (node.starList.empty()) return;
    const MissionStar& star = node.starList.front();
    // An open dialog follows the node the spin brought.
    if (refresh && dialog && dialog->isShown()) dialog->getPage()->updateAll(node);
    const Progress progress = progressOf(star);
    complete = progress.reached >= progress.required;
    const float percent =
        complete ? 100.0f : static_cast<float>(static_cast<double>(progress.reached) * 100 / static_cast<double>(progress.required));
    lastCup = star.starID;
    lastPercent = percent;
}
