/*
 * Claims tournament prizes over the main connection. Both senders end in the same constructor, and
 * the serial id alone decides how much is claimed. The decoded reply goes straight to the callback
 * and is not kept in the reply cache.
 */
#include "net/handlers/ChampTakeHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> ChampTakeHandler::send(std::int32_t room, std::int32_t champSerial,
                                                        net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<ChampTakeHandler>(std::move(callback), owner, room, champSerial);
}

boost::shared_ptr<net::Protocol> ChampTakeHandler::takeAll(std::int32_t room, net::Protocol::Callback callback,
                                                           engine::Ref* owner) {
    // takeAll(7, ...) sends sceneID 7, msg "all" and inum1 0.
    return send(room, 0, std::move(callback), owner);
}

ChampTakeHandler::ChampTakeHandler(std::int32_t room, std::int32_t champSerial)
    : IHandler("champ/take", NetworkHelper::Impl.get()), room_(room), champSerial_(champSerial) {}

void ChampTakeHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request;
    request.__set_sceneID(room_);
    // The server reads "all" in every claim; the serial id tells one tournament from every one.
    request.__set_msg("all");
    request.__set_inum1(champSerial_);
    writeBody(p, request);
}

void ChampTakeHandler::onMessage(const Request& p) {
    net::thrift::SimpleResponse reply;
    if (!decodeReply(p, reply)) return;
    // The reply is a local record, so the pointer is good only until this method returns; a
    // listener copies what it wants to keep.
    p->notice_listener(0, &reply);
}

void ChampTakeHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::reloginButton);
}
