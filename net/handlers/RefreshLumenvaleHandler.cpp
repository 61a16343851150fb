/*
 * Sends a request with an empty body and swaps the decoded pool list into NetworkData, where the
 * callback, which is given null, has to look for it.
 */
#include "net/handlers/RefreshLumenvaleHandler.h"

#include "core/log/logx.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> RefreshLumenvaleHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<RefreshLumenvaleHandler>(std::move(callback), owner);
}

RefreshLumenvaleHandler::RefreshLumenvaleHandler() : IHandler("world/refresh", NetworkHelper::BgClient.get()) {}

void RefreshLumenvaleHandler::onRequest(const Request& p) {
    p->urlPath = command_;
    p->silent = true;
    p->requestBytes.clear();
}

void RefreshLumenvaleHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::RefreshLumenvaleResponse>();
    if (!decodeReply(p, *reply)) return;
    const int pools = static_cast<int>(reply->jackpotList.size());
    // A reply with 15 pools is logged and still cached below, so code that indexes the list must
    // check its size first.
    if (pools < expectedPools) logx::error("jackpot list size:%d is wrong", pools);
    NetworkData::refreshLumenvaleResponse = reply;
    p->notice_listener(0, nullptr);
}
