/*
 * Sends a spin built from the current scene, the bet held in UserData and the serial given to
 * send, then caches the spin part of the reply before the callback gets the whole.
 */
#include "net/handlers/ChampSpinHandler.h"

#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampSpinHandler::send(std::int32_t champSerial, net::Protocol::Callback callback,
                                                        engine::Ref* owner) {
    return net::sendNew<ChampSpinHandler>(std::move(callback), owner, champSerial);
}

ChampSpinHandler::ChampSpinHandler(std::int32_t champSerial)
    : IHandler("champ/spin", NetworkHelper::Impl.get()), champSerial_(champSerial) {}

void ChampSpinHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request = net::sceneRequest();
    // The bet values are read when the request is written, not when send is called. The serial
    // goes in inum2 here, while champ/refresh and champ/result carry it in inum1.
    request.__set_inum1(UserData::betId);
    request.__set_inum2(champSerial_);
    request.__set_inum3(UserData::bets);
    writeBody(p, request);
}

void ChampSpinHandler::onMessage(const Request& p) {
    net::thrift::SpinChampResponse reply;
    if (!decodeReply(p, reply)) return;
    net::heldRecord(NetworkData::spinResponse) = reply.spinResponse;
    p->notice_listener(champSerial_, &reply);
}

void ChampSpinHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
