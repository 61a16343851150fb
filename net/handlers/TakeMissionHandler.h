#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "mission/take": collects a mission node's reward. A ready claim moves the cached mission on to the
// next node; the callback gets a pointer to the node asked for (valid during the callback).
class TakeMissionHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t node, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit TakeMissionHandler(std::int32_t node);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t node_;
};
