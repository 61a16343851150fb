/*
 * Builds venue requests and keeps the cached mission list in step with replies. A node's id is
 * also its index in that list, which both mission functions rely on.
 */
#include "net/handlers/CommandParts.h"

#include <cstddef>

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "net/NetworkData.h"

namespace net {

thrift::SimpleRequest sceneRequest() {
    thrift::SimpleRequest request;
    request.__set_sceneID(UserData::getSceneID());
    return request;
}

bool placeMissionNode(const thrift::MissionNode& node, bool mayAppend) {
    auto& list = heldRecord(NetworkData::missionInfo).nodeList;
    const auto size = static_cast<std::int64_t>(list.size());
    if (node.nodeID >= 0 && node.nodeID < size) {
        list[static_cast<std::size_t>(node.nodeID)] = node;
        return true;
    }
    // With 5 nodes, ids 0 to 4 replace, 5 appends if allowed, and 6 or -1 is refused.
    if (mayAppend && node.nodeID == size) {
        list.push_back(node);
        return true;
    }
    logx::error("mission node %d is outside the mission list of %d nodes", node.nodeID, static_cast<int>(size));
    return false;
}

void advanceMission(const thrift::MissionNode& node) {
    // A refused node leaves the current node unchanged.
    if (placeMissionNode(node, false)) {
        heldRecord(NetworkData::missionInfo).__set_currentNode(node.nodeID);
    }
}

}  // namespace net
