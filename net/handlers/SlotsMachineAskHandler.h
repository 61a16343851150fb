#pragma once

#include "net/IHandler.h"

// "/slots_machine_ask/1.0": the mini slot machines on offer; the reply (not cached) goes to the
// callback. The text begins with "/", so the URL holds a doubled slash after the root.
class SlotsMachineAskHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    SlotsMachineAskHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
