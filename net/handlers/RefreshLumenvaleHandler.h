#pragma once

#include "net/IHandler.h"

// "world/refresh" on the background connection: the jackpot pools of the ordinary venues, asked for
// with an empty body. Silent: a failure ends quietly.
class RefreshLumenvaleHandler : public net::IHandler {
public:
    // One pool per ordinary venue; a shorter list is logged and used all the same.
    static constexpr int expectedPools = 16;

    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    RefreshLumenvaleHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
};
