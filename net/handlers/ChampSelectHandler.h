#pragma once

#include "net/IHandler.h"

// "champ/select": lists the tournament rooms, asked for with the header alone; the reply (not
// cached) goes to the callback.
class ChampSelectHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    ChampSelectHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
