#pragma once

#include <cstdint>
#include <string>

#include "net/IHandler.h"

// "codegift": redeems a gift code; the reply (not cached) goes to the callback.
class CodeGiftHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(const std::string& code, std::int32_t kind,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    CodeGiftHandler(std::string code, std::int32_t kind);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::string code_;
    std::int32_t kind_;
};
