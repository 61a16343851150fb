#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "mail/take": collects the rewards of one mail; the reply (not cached) goes to the callback.
class TakeMailRewardHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t mailId, std::int32_t mailKey,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    TakeMailRewardHandler(std::int32_t mailId, std::int32_t mailKey);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t mailId_;
    std::int32_t mailKey_;
};
