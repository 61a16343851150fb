/*
 * Keeps the venue table that the rows share and unlocks single entries, leaving `ready` alone.
 */
#include "core/mission/ConditionNode.h"

#include <cstddef>

std::vector<ConditionNode::SceneState> ConditionNode::m_dataList;

void ConditionNode::updateSceneUnlock(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_dataList.size()) return;
    m_dataList[static_cast<std::size_t>(index)].unlocked = true;
}
