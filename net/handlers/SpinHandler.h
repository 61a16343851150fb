#pragma once

#include "net/IHandler.h"

// A spin of an ordinary venue. The ninja venue's spins go out as "game/ninja" and come back as a
// chain of results; every other venue's as "game/spin". The venue is read again at every send.
class SpinHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    SpinHandler();
    // Picks the command text for the venue the player is in, then sends as every handler does.
    void doSend(const Request& p, bool atHead) override;
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

    void onNinjaRequest(const Request& p);
    void onNinjaMessage(const Request& p);

    static constexpr int ninjaVenue = 9;

private:
    void writeSpinBody(const Request& p) const;

    bool ninja = false;
};
