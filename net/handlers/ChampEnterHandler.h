#pragma once

#include "net/IHandler.h"

// "champ/enter": enters the tournament room of the venue the player is in. Its machine entry state
// is copied into the cached one; the whole reply goes to the callback (valid during the callback).
class ChampEnterHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    ChampEnterHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
