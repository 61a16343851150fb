#pragma once

#include "net/IHandler.h"

// "world/entry": the world map's entry state replaces the cached one; its jackpot pools go into the
// cached world refresh.
class EnterLumenvaleHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    EnterLumenvaleHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
