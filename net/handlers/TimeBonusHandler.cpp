/*
 * Requests the time bonus and caches the decoded answer for the callback to read.
 */
#include "net/handlers/TimeBonusHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> TimeBonusHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<TimeBonusHandler>(std::move(callback), owner);
}

TimeBonusHandler::TimeBonusHandler() : IHandler("world/bonus", NetworkHelper::Impl.get()) {}

// The command takes no arguments, so only the header is written and no record follows it.
void TimeBonusHandler::onRequest(const Request& p) { writeHeader(p); }

void TimeBonusHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::TimeBonusResponse>();
    if (!decodeReply(p, *reply)) return;
    // Stored first because the callback gets null and would otherwise find the previous bonus.
    NetworkData::timeBonusResponse = reply;
    p->notice_listener(0, nullptr);
}

void TimeBonusHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
