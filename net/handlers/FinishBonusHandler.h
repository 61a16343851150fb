#pragma once

#include "net/IHandler.h"

// "bonus/click" with "END": a bonus game is over. A paid bonus inside free spins brings the free
// spins' new total win. Shares its command text with TakeBonusHandler: one waits for the other.
class FinishBonusHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(double win, net::Protocol::Callback callback, engine::Ref* owner);

    explicit FinishBonusHandler(double win);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    double win_;
};
