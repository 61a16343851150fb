/*
 * Fetches the world map's entry state with a request that is only a header. The reply fills one
 * cache slot whole and a second one in part, before the callback runs.
 */
#include "net/handlers/EnterLumenvaleHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> EnterLumenvaleHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<EnterLumenvaleHandler>(std::move(callback), owner);
}

EnterLumenvaleHandler::EnterLumenvaleHandler() : IHandler("world/entry", NetworkHelper::Impl.get()) {}

void EnterLumenvaleHandler::onRequest(const Request& p) { writeHeader(p); }

void EnterLumenvaleHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::EnterLumenvaleResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::enterLumenvaleResponse = reply;
    // Only the jackpot list is taken over; the other fields of the cached refresh keep their
    // values.
    auto& pools = net::heldRecord(NetworkData::refreshLumenvaleResponse);
    pools.jackpotList = reply->refresh.jackpotList;
    // Assigning a thrift field directly does not touch its presence flag, so the flag is copied
    // too.
    pools.__isset.jackpotList = reply->refresh.__isset.jackpotList;
    p->notice_listener(0, nullptr);
}

void EnterLumenvaleHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
