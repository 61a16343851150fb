#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "/slots_machine_play/1.0": one play of a mini slot machine; its result replaces the cached bonus
// reply. The text begins with "/", so the URL holds a doubled slash after the root.
class SlotsMachineHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t machine, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit SlotsMachineHandler(std::int32_t machine);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t machine_;
};
