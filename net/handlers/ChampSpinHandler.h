#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "champ/spin": a spin of a tournament machine. Its result is copied into the cached spin result
// (the mission and the experience buff are not touched); the whole reply goes to the callback with
// the tournament's serial id the request carried as the status.
class ChampSpinHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t champSerial, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit ChampSpinHandler(std::int32_t champSerial);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t champSerial_;
};
