#pragma once

#include "net/IHandler.h"

// "champ/info": the state of the venue's tournament room; the reply (not cached) goes to the
// callback.
class ChampInfoHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    ChampInfoHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
