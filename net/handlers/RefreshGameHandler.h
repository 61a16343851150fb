#pragma once

#include "net/IHandler.h"

// "game/refresh" on the background connection: the venue's jackpot, asked for with the venue's id
// alone. Silent: a failure ends quietly.
class RefreshGameHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    RefreshGameHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
};
