#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "bonus/enter": the bonus game's script replaces the cached one.
class EnterBonusHandler : public net::IHandler {
public:
    // `bonusKind` is the bonus view's own number; the server is not told it.
    static boost::shared_ptr<net::Protocol> send(std::int32_t bonusKind, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit EnterBonusHandler(std::int32_t bonusKind);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    [[maybe_unused]] std::int32_t bonusKind_;
};
