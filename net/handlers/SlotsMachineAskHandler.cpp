/*
 * Asks for the machines with the plain scene record as the whole body and lends the decoded reply
 * to the callback.
 */
#include "net/handlers/SlotsMachineAskHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

boost::shared_ptr<net::Protocol> SlotsMachineAskHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<SlotsMachineAskHandler>(std::move(callback), owner);
}

SlotsMachineAskHandler::SlotsMachineAskHandler() : IHandler("/slots_machine_ask/1.0", NetworkHelper::Impl.get()) {}

void SlotsMachineAskHandler::onRequest(const Request& p) { writeBody(p, net::sceneRequest()); }

void SlotsMachineAskHandler::onMessage(const Request& p) {
    net::thrift::SlotMachineAskResponse reply;
    if (!decodeReply(p, reply)) return;
    // The pointer refers to a local variable, so the callback must copy what it wants to keep
    // before it returns.
    p->notice_listener(0, &reply);
}

void SlotsMachineAskHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
