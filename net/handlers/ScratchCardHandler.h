#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "mini/card": opens the scratch card (0 cards) or scratches the cards of a page. Not tied to a venue.
class ScratchCardHandler : public net::IHandler {
public:
    // `clearAll`: the page's clear-all button was pressed since the last scratch.
    static boost::shared_ptr<net::Protocol> send(std::int32_t count, bool clearAll, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    ScratchCardHandler(std::int32_t count, bool clearAll);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t count_;
    bool clearAll_;
};
