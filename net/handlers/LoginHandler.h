#pragma once

#include "net/IHandler.h"

// "login": the reply fills the account, the VIP table, the reply cache, the refresh periods and the
// connections' settings before the caller hears of it.
class LoginHandler : public net::IHandler {
public:
    // Makes a fresh session token first; it goes into every header from now on.
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    LoginHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
