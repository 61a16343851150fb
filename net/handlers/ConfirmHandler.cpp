/*
 * Sends a reward claim that the caller has already filled in, adding only the venue. The handler
 * shares the caller's record instead of copying it. The reply is cached before the callback runs,
 * and the callback reads it from there.
 */
#include "net/handlers/ConfirmHandler.h"

#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ConfirmHandler::send(const boost::shared_ptr<Record>& request,
                                                      net::Protocol::Callback callback, engine::Ref* owner) {
    // onRequest uses the record without a null check, so a null one is replaced by an empty one
    // here.
    return net::sendNew<ConfirmHandler>(std::move(callback), owner,
                                        request ? request : boost::make_shared<Record>());
}

ConfirmHandler::ConfirmHandler(boost::shared_ptr<Record> request)
    : IHandler("confirm", NetworkHelper::Impl.get()), request_(std::move(request)) {}

void ConfirmHandler::onRequest(const Request& p) {
    // Overwrites any venue the caller had put in.
    request_->__set_sceneID(UserData::getSceneID());
    writeBody(p, *request_);
}

void ConfirmHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::SimpleResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::simpleResponse = reply;
    p->notice_listener(0, nullptr);
}

void ConfirmHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
