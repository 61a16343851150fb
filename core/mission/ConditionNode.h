#pragma once

#include <vector>

#include "platform/scene/Node.h"

// A task row of the mission pages. What lives here so far is the table every row shares: per venue
// 0 to 11, whether the player's level opens it and whether its package is also installed and current.
// The mission page fills the table each time it is built; a level-up that opens a venue marks it at
// once, so an open page shows the venue unlocked. The row itself comes with the mission pages.
class ConditionNode : public engine::Node {
public:
    struct SceneState {
        bool unlocked = false;
        bool ready = false;
    };

    static std::vector<SceneState> m_dataList;

    // Marks the venue unlocked when the index names an entry of the table; nothing otherwise.
    static void updateSceneUnlock(int index);
};
