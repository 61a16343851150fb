#pragma once

#include <cstdint>
#include <string>

#include "net/IHandler.h"

// "register": links the game account with the signed-in Facebook (bind type 0) or Google+ account,
// whose id and display name the caller hands over.
class RegisterHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(std::int32_t bindType, bool newCreate, const std::string& bindId,
                                                 const std::string& bindName, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    RegisterHandler(std::int32_t bindType, bool newCreate, std::string bindId, std::string bindName);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::int32_t bindType_;
    bool newCreate_;
    std::string bindId_;
    std::string bindName_;
};
