#pragma once

#include <string>

#include "net/IHandler.h"

// "iap": a store purchase for the server to verify; the reply replaces NetworkData::buyResponse, which
// the purchase service reads to credit the player. Only a reply calls back (status 0); a failure
// opens the retry dialog, whose Retry sends the same request again.
class IAPHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(const std::string& purchase, const std::string& signature,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    IAPHandler(std::string purchase, std::string signature);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::string purchase_;
    std::string signature_;
};
