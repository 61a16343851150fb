/*
 * Sends a card count with a clear-all flag and caches the decoded reply ahead of the callback. The
 * record starts blank instead of coming from net::sceneRequest(), since the cards belong to no
 * venue.
 */
#include "net/handlers/ScratchCardHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ScratchCardHandler::send(std::int32_t count, bool clearAll,
                                                          net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ScratchCardHandler>(std::move(callback), owner, count, clearAll);
}

ScratchCardHandler::ScratchCardHandler(std::int32_t count, bool clearAll)
    : IHandler("mini/card", NetworkHelper::Impl.get()), count_(count), clearAll_(clearAll) {}

void ScratchCardHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request;
    request.__set_inum1(count_);
    // The flag travels as a number: send(5, true, ...) gives inum1 = 5 and inum2 = 1, while
    // opening with 0 cards and false gives 0 and 0.
    request.__set_inum2(clearAll_ ? 1 : 0);
    writeBody(p, request);
}

void ScratchCardHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::ScratchCardResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::scratchCardResponse = reply;
    p->notice_listener(0, nullptr);
}

void ScratchCardHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
