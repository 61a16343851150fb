/*
 * Sends the venue id as a bare body and stores the decoded answer in NetworkData before the
 * callback runs; the callback gets null and reads the answer there.
 */
#include "net/handlers/RefreshGameHandler.h"

#include "core/data/UserData.h"
#include "net/BufferUtil.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> RefreshGameHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<RefreshGameHandler>(std::move(callback), owner);
}

RefreshGameHandler::RefreshGameHandler() : IHandler("game/refresh", NetworkHelper::BgClient.get()) {}

void RefreshGameHandler::onRequest(const Request& p) {
    p->urlPath = command_;
    p->silent = true;
    // No header: the body is the venue's id, four bytes little-endian.
    BufferUtil::writeInt(p->requestBytes, 0, UserData::getSceneID());
}

void RefreshGameHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::RefreshGameResponse>();
    // A reply that does not decode returns here, so the cached one stays and the callback is not
    // run from this method.
    if (!decodeReply(p, *reply)) return;
    NetworkData::refreshGameResponse = reply;
    p->notice_listener(0, nullptr);
}
