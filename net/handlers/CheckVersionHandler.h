#pragma once

#include "net/IHandler.h"

// "version": the installed packages go up as JSON text (no header); the reply, also JSON, fills
// NetworkData::appVersion. Only a reply that reads with status 1 calls back.
class CheckVersionHandler : public net::IHandler {
public:
    static constexpr const char* maintenanceText = "The server is undergoing maintenance. Please try again later.";

    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    CheckVersionHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
