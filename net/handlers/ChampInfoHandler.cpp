/*
 * Asks with the scene request alone and passes the decoded reply straight to the callback, leaving
 * NetworkData as it was.
 */
#include "net/handlers/ChampInfoHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampInfoHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ChampInfoHandler>(std::move(callback), owner);
}

ChampInfoHandler::ChampInfoHandler() : IHandler("champ/info", NetworkHelper::Impl.get()) {}

void ChampInfoHandler::onRequest(const Request& p) { writeBody(p, net::sceneRequest()); }

void ChampInfoHandler::onMessage(const Request& p) {
    net::thrift::InfoChampResponse reply;
    if (!decodeReply(p, reply)) return;
    // The reply lives in this stack frame, so a callback that needs any of it later must copy it
    // out.
    p->notice_listener(0, &reply);
}

void ChampInfoHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
