#include "net/handlers/TakeMissionHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

namespace {

// The taken node is updated in every case; a ready claim also brings the next node, which takes its
// place (or, as the node after the last, joins the list) and becomes current. A node the reply does
// not carry leaves the cached one alone rather than overwriting node 0 with an empty record.
void applyClaim(const net::thrift::TakeMissionResponse& reply) {
    if (reply.__isset.takeNode) net::placeMissionNode(reply.takeNode, false);
    if (!reply.ready) return;
    auto& mission = net::heldRecord(NetworkData::missionInfo);
    if (reply.__isset.nextNode && net::placeMissionNode(reply.nextNode, true)) {
        mission.__set_currentNode(reply.nextNode.nodeID);
    }
    mission.__set_completed(reply.allCompleted);
}

}  // namespace

boost::shared_ptr<net::Protocol> TakeMissionHandler::send(std::int32_t node, net::Protocol::Callback callback,
                                                          engine::Ref* owner) {
    return net::sendNew<TakeMissionHandler>(std::move(callback), owner, node);
}

TakeMissionHandler::TakeMissionHandler(std::int32_t node)
    : IHandler("mission/take", NetworkHelper::Impl.get()), node_(node) {}

void TakeMissionHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request = net::sceneRequest();
    request.__set_inum1(node_);
    writeBody(p, request);
}

void TakeMissionHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::TakeMissionResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::takeMissionResponse = reply;
    applyClaim(*reply);
    p->notice_listener(0, &node_);
}

void TakeMissionHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
