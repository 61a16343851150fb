#pragma once

#include "net/IHandler.h"

// "game/entry": the venue's entry state replaces the cached one; its jackpot record goes into the
// cached machine refresh.
class EnterGameHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    EnterGameHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
