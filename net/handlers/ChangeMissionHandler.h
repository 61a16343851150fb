#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "mission/change": asks to make a mission node current; the node the server answers with becomes
// the cached current node (it need not be the one asked for).
class ChangeMissionHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t node, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit ChangeMissionHandler(std::int32_t node);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t node_;
};
