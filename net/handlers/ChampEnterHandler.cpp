/*
 * Sends the scene request over the Impl connection, then stores the machine entry part of a
 * decoded reply in NetworkData before handing the whole reply to the callback.
 */
#include "net/handlers/ChampEnterHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampEnterHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ChampEnterHandler>(std::move(callback), owner);
}

ChampEnterHandler::ChampEnterHandler() : IHandler("champ/enter", NetworkHelper::Impl.get()) {}

void ChampEnterHandler::onRequest(const Request& p) { writeBody(p, net::sceneRequest()); }

void ChampEnterHandler::onMessage(const Request& p) {
    net::thrift::EnterChampResponse reply;
    if (!decodeReply(p, reply)) return;
    // This copy comes before the listener call, so a callback that reads
    // NetworkData::enterGameResponse already finds the state from this reply.
    net::heldRecord(NetworkData::enterGameResponse) = reply.enterGameResponse;
    p->notice_listener(0, &reply);
}

void ChampEnterHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
