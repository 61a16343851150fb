#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "champ/result": the result of one tournament of a room; the reply (not cached) goes to the
// callback with the tournament's serial id the request carried as the status.
class ChampResultHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t room, std::int32_t champSerial,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    ChampResultHandler(std::int32_t room, std::int32_t champSerial);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t room_;
    std::int32_t champSerial_;
};
