#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "champ/take": claims the prize of one finished tournament of a room, or with serial id 0 every
// prize of the room. Both entries are one command: while one waits or runs the other is dropped.
class ChampTakeHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t room, std::int32_t champSerial,
                                                 net::Protocol::Callback callback, engine::Ref* owner);
    static boost::shared_ptr<net::Protocol> takeAll(std::int32_t room, net::Protocol::Callback callback,
                                                    engine::Ref* owner);

    ChampTakeHandler(std::int32_t room, std::int32_t champSerial);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t room_;
    std::int32_t champSerial_;
};
