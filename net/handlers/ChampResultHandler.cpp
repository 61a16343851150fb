/*
 * Asks for a tournament by room and serial, both fixed when the handler is built, and passes the
 * decoded result on without caching it.
 */
#include "net/handlers/ChampResultHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampResultHandler::send(std::int32_t room, std::int32_t champSerial,
                                                          net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ChampResultHandler>(std::move(callback), owner, room, champSerial);
}

ChampResultHandler::ChampResultHandler(std::int32_t room, std::int32_t champSerial)
    : IHandler("champ/result", NetworkHelper::Impl.get()), room_(room), champSerial_(champSerial) {}

void ChampResultHandler::onRequest(const Request& p) {
    // Starts from an empty request instead of net::sceneRequest(), because the room comes from the
    // caller. Room 3 with serial 12 goes out as sceneID 3 and inum1 12, and the callback gets
    // status 12.
    net::thrift::SimpleRequest request;
    request.__set_sceneID(room_);
    request.__set_inum1(champSerial_);
    writeBody(p, request);
}

void ChampResultHandler::onMessage(const Request& p) {
    net::thrift::ResultChampResponse reply;
    if (!decodeReply(p, reply)) return;
    p->notice_listener(champSerial_, &reply);
}

void ChampResultHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
