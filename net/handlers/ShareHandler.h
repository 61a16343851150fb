#pragma once

#include <string>

#include "net/IHandler.h"

// "share": reports a finished share; the reply (not cached) goes to the callback.
class ShareHandler : public net::IHandler {
public:
    // silent: no spinner and no retry dialog (the caller passes whether today's share was rewarded).
    static boost::shared_ptr<net::Protocol> send(const std::string& text, bool silent, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    ShareHandler(std::string text, bool silent);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::string text_;
    bool silent_;
};
