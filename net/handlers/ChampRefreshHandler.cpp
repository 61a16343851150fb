/*
 * Carries one tournament's serial from send through the constructor into the request, and hands
 * the same stored value back with the decoded standings.
 */
#include "net/handlers/ChampRefreshHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampRefreshHandler::send(std::int32_t champSerial, net::Protocol::Callback callback,
                                                           engine::Ref* owner) {
    return net::sendNew<ChampRefreshHandler>(std::move(callback), owner, champSerial);
}

ChampRefreshHandler::ChampRefreshHandler(std::int32_t champSerial)
    : IHandler("champ/refresh", NetworkHelper::BgClient.get()), champSerial_(champSerial) {}

void ChampRefreshHandler::onRequest(const Request& p) {
    p->silent = true;
    net::thrift::SimpleRequest request = net::sceneRequest();
    request.__set_inum1(champSerial_);
    writeBody(p, request);
}

void ChampRefreshHandler::onMessage(const Request& p) {
    net::thrift::RefreshChampResponse reply;
    if (!decodeReply(p, reply)) return;
    // A request for serial 7 reports status 7 even if the caller shows tournament 8 by now.
    p->notice_listener(champSerial_, &reply);
}

// A failure that arrives here is dropped without a message, so callers must not wait for one.
void ChampRefreshHandler::onError(const Request&, const ErrorType&) {}
