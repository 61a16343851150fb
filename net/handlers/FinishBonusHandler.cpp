/*
 * Tells the server that a bonus game has ended and what it won. The request is the common venue
 * request plus the end mark and the win. The reply is cached, and the free spins' total may be
 * updated, before the callback runs.
 */
#include "net/handlers/FinishBonusHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> FinishBonusHandler::send(double win, net::Protocol::Callback callback,
                                                          engine::Ref* owner) {
    return net::sendNew<FinishBonusHandler>(std::move(callback), owner, win);
}

FinishBonusHandler::FinishBonusHandler(double win) : IHandler("bonus/click", NetworkHelper::Impl.get()), win_(win) {}

void FinishBonusHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request = net::sceneRequest();
    request.__set_msg("END");
    request.__set_dnum1(win_);
    writeBody(p, request);
}

void FinishBonusHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::SimpleResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::simpleResponse = reply;
    // Without succeed the old total stays, yet the callback still runs, so the caller has to look
    // at succeed in the cached reply.
    if (reply->succeed) net::heldRecord(NetworkData::spinResponse).__set_freeSpinTotalWin(reply->dnum2);
    p->notice_listener(0, nullptr);
}

void FinishBonusHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
