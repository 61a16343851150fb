/*
 * Claims one mail by its id and key, added to the scene record, and lends the decoded reply to the
 * callback.
 */
#include "net/handlers/TakeMailRewardHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> TakeMailRewardHandler::send(std::int32_t mailId, std::int32_t mailKey,
                                                             net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<TakeMailRewardHandler>(std::move(callback), owner, mailId, mailKey);
}

TakeMailRewardHandler::TakeMailRewardHandler(std::int32_t mailId, std::int32_t mailKey)
    : IHandler("mail/take", NetworkHelper::Impl.get()), mailId_(mailId), mailKey_(mailKey) {}

void TakeMailRewardHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request = net::sceneRequest();
    // Both values are plain 32-bit integers, so swapped arguments would still compile: mail 12
    // with key 3 must go out as inum1 = 12 and inum2 = 3.
    request.__set_inum1(mailId_);
    request.__set_inum2(mailKey_);
    writeBody(p, request);
}

void TakeMailRewardHandler::onMessage(const Request& p) {
    net::thrift::SimpleResponse reply;
    if (!decodeReply(p, reply)) return;
    // The reply dies with this method, so the callback must not keep the pointer.
    p->notice_listener(0, &reply);
}

void TakeMailRewardHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
