/*
 * Fetches the bonus game's script for the venue the player is in. The request names the venue and
 * nothing else. A decoded reply is cached first, then the callback runs without a record and reads
 * the cache.
 */
#include "net/handlers/EnterBonusHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> EnterBonusHandler::send(std::int32_t bonusKind, net::Protocol::Callback callback,
                                                         engine::Ref* owner) {
    return net::sendNew<EnterBonusHandler>(std::move(callback), owner, bonusKind);
}

EnterBonusHandler::EnterBonusHandler(std::int32_t bonusKind)
    : IHandler("bonus/enter", NetworkHelper::Impl.get()), bonusKind_(bonusKind) {}

void EnterBonusHandler::onRequest(const Request& p) { writeBody(p, net::sceneRequest()); }

void EnterBonusHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::BonusResponse>();
    if (!decodeReply(p, *reply)) return;
    // The slot gets a new record, so anyone still holding the old script keeps it unchanged.
    NetworkData::bonusResponse = reply;
    p->notice_listener(0, nullptr);
}

void EnterBonusHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
