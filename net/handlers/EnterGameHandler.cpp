/*
 * Fetches the venue's entry state and spreads it over two cache slots. Both are written before the
 * callback runs, as it gets no record of its own.
 */
#include "net/handlers/EnterGameHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> EnterGameHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<EnterGameHandler>(std::move(callback), owner);
}

EnterGameHandler::EnterGameHandler() : IHandler("game/entry", NetworkHelper::Impl.get()) {}

void EnterGameHandler::onRequest(const Request& p) { writeBody(p, net::sceneRequest()); }

void EnterGameHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::EnterGameResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::enterGameResponse = reply;
    // This is a copy, so later writes to the cached refresh do not alter the entry reply.
    net::heldRecord(NetworkData::refreshGameResponse) = reply->refresh;
    p->notice_listener(0, nullptr);
}

void EnterGameHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
