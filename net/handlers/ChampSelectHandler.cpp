/*
 * Sends a request without a body, since the room list depends on no scene or serial, and passes
 * the decoded reply to the callback.
 */
#include "net/handlers/ChampSelectHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampSelectHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ChampSelectHandler>(std::move(callback), owner);
}

ChampSelectHandler::ChampSelectHandler() : IHandler("champ/select", NetworkHelper::Impl.get()) {}

void ChampSelectHandler::onRequest(const Request& p) { writeHeader(p); }

void ChampSelectHandler::onMessage(const Request& p) {
    net::thrift::SelectChampResponse reply;
    // A reply that fails to decode ends here, before the listener call, so the callback never sees
    // a half-filled list.
    if (!decodeReply(p, reply)) return;
    p->notice_listener(0, &reply);
}

void ChampSelectHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
