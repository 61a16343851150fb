#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "champ/refresh" on the background connection: the standings of one tournament. Silent. The
// callback's status is the tournament's serial id the request carried, for the caller to compare
// with the one it shows.
class ChampRefreshHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t champSerial, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit ChampRefreshHandler(std::int32_t champSerial);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t champSerial_;
};
