/*
 * Plays the machine the caller chose: its number is added to the scene record, and the decoded
 * result is cached before the callback, which gets null, is run.
 */
#include "net/handlers/SlotsMachineHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> SlotsMachineHandler::send(std::int32_t machine, net::Protocol::Callback callback,
                                                           engine::Ref* owner) {
    return net::sendNew<SlotsMachineHandler>(std::move(callback), owner, machine);
}

SlotsMachineHandler::SlotsMachineHandler(std::int32_t machine)
    : IHandler("/slots_machine_play/1.0", NetworkHelper::Impl.get()), machine_(machine) {}

void SlotsMachineHandler::onRequest(const Request& p) {
    net::thrift::SimpleRequest request = net::sceneRequest();
    request.__set_inum1(machine_);
    writeBody(p, request);
}

void SlotsMachineHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<net::thrift::BonusResponse>();
    if (!decodeReply(p, *reply)) return;
    // The pointer is replaced, not the old record's contents, so code that still holds its own
    // shared pointer to an earlier bonus reply goes on seeing that earlier one.
    NetworkData::bonusResponse = reply;
    p->notice_listener(0, nullptr);
}

void SlotsMachineHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
