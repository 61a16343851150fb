#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "register": links the game account with the signed-in Facebook (bind type 0) or Google+ account.
class RegisterHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t bindType, bool newCreate, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    RegisterHandler(std::int32_t bindType, bool newCreate);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t bindType_;
    bool newCreate_;
};
