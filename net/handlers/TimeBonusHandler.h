#pragma once

#include "net/IHandler.h"

// "world/bonus": asks for the time bonus; the answer replaces the cached one. The reward is claimed
// later with "confirm".
class TimeBonusHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    TimeBonusHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
