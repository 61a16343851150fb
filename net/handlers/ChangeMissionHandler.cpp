/*
 * Asks the server for another mission node and follows its answer. The wanted node goes out in
 * inum1, and the answer comes back in the reply's inum1. Both cache writes come before the
 * callback, which gets no record and reads the cache.
 */
#include "net/handlers/ChangeMissionHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChangeMissionHandler::send(std::int32_t node, net::Protocol::Callback callback,
                                                            engine::Ref* owner) {
    return net::sendNew<ChangeMissionHandler>(std::move(callback), owner, node);
}

ChangeMissionHandler::ChangeMissionHandler(std::int32_t node)
    : IHandler("mission/change", NetworkHelper::Impl.get()), node_(node) {}

void ChangeMissionHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request;
    request.__set_inum1(node_);
    writeBody(p, request);
}

void ChangeMissionHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::SimpleResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::simpleResponse = reply;
    // If node 5 was asked for and the reply says 4, the cache says 4. The node list stays as it
    // is.
    net::heldRecord(NetworkData::missionInfo).__set_currentNode(reply->inum1);
    p->notice_listener(0, nullptr);
}

void ChangeMissionHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
