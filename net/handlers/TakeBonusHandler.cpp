/*
 * Sends a record that the caller got from getRequest, filled in and passed to send. The decoded
 * reply is cached in NetworkData before the callback is run with null.
 */
#include "net/handlers/TakeBonusHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<TakeBonusHandler::Record> TakeBonusHandler::getRequest() { return boost::make_shared<Record>(); }

boost::shared_ptr<net::Protocol> TakeBonusHandler::send(const boost::shared_ptr<Record>& request,
                                                        net::Protocol::Callback callback, engine::Ref* owner) {
    // A null record is replaced by a default one here, which lets onRequest dereference request_
    // without a check; code that constructs the handler directly must pass a record itself.
    return net::sendNew<TakeBonusHandler>(std::move(callback), owner, request ? request : getRequest());
}

TakeBonusHandler::TakeBonusHandler(boost::shared_ptr<Record> request)
    : IHandler("bonus/click", NetworkHelper::Impl.get()), request_(std::move(request)) {}

void TakeBonusHandler::onRequest(const Request& p) {
    writeBody(p, *request_);
    p->silent = !p->hasCallback();
}

void TakeBonusHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::SimpleResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::simpleResponse = reply;
    p->notice_listener(0, nullptr);
}

void TakeBonusHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
