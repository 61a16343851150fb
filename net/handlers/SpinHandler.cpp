/*
 * Sends a spin and files its outcome, along one path for a single result and another for a chain.
 * doSend picks the path and records it in the ninja flag, which onRequest and onMessage follow.
 * The reply is therefore decoded as the type that was asked for, even if the player changes venue
 * while it is on its way. On both paths the caches are updated before the callback, which gets
 * null and reads NetworkData.
 */
#include "net/handlers/SpinHandler.h"

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

namespace {

void takeExpBuff(const net::thrift::SpinResponse& result) {
    // The buff is kept in the enter-game reply, so a spin changes that one field there.
    net::heldRecord(NetworkData::enterGameResponse).__set_expBuff(result.expBuff);
}

// Tournament spins and older servers bring no mission node; the cached mission stays as it is then.
void takeMissionNode(const net::thrift::SpinResponse& result) {
    if (result.__isset.nodeInfo) net::advanceMission(result.nodeInfo);
}

}  // namespace

boost::shared_ptr<net::Protocol> SpinHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<SpinHandler>(std::move(callback), owner);
}

// The text given here is only a placeholder; doSend sets the real command before the base class
// sends.
SpinHandler::SpinHandler() : IHandler("undefined", NetworkHelper::Impl.get()) {}

void SpinHandler::doSend(const Request& p, bool atHead) {
    ninja = UserData::getSceneID() == ninjaVenue;
    command_ = ninja ? "game/ninja" : "game/spin";
    IHandler::doSend(p, atHead);
}

void SpinHandler::onRequest(const Request& p) {
    if (ninja) {
        onNinjaRequest(p);
        return;
    }
    writeSpinBody(p);
}

void SpinHandler::onNinjaRequest(const Request& p) { writeSpinBody(p); }

void SpinHandler::writeSpinBody(const Request& p) const {
    net::thrift::SimpleRequest request = net::sceneRequest();
    request.__set_inum1(UserData::betId);
    request.__set_inum3(UserData::bets);
    writeBody(p, request);
}

void SpinHandler::onMessage(const Request& p) {
    if (ninja) {
        onNinjaMessage(p);
        return;
    }
    auto reply = boost::make_shared<net::thrift::SpinResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::spinResponse = reply;
    takeExpBuff(*reply);
    takeMissionNode(*reply);
    p->notice_listener(0, nullptr);
}

void SpinHandler::onNinjaMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::SpinResponseList>();
    if (!decodeReply(p, *reply)) return;
    // A chain without a single result cannot be played: a failure, and the caches stay as they are.
    if (reply->responseList.empty()) {
        logx::error("reply of %s holds no spin result", p->urlPath.c_str());
        // A silent request ends here with the log line alone.
        if (!p->silent) onError(p, ErrorType(0, 200));
        return;
    }
    NetworkData::spinResponseList = reply;
    // For a chain A, B, C the cached spin and the buff come from A, the first to be played, while
    // the mission comes from C, the last. With a single result both ends are the same record.
    net::heldRecord(NetworkData::spinResponse) = reply->responseList.front();
    takeExpBuff(reply->responseList.front());
    takeMissionNode(reply->responseList.back());
    p->notice_listener(0, nullptr);
}

void SpinHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
