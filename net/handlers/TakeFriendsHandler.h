#pragma once

#include "net/IHandler.h"

// "friends": the host's Facebook friend list goes up; the server answers with each friend's game state.
// A failure ends quietly after the second try: the ranking stays as it was.
class TakeFriendsHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(net::Protocol::Callback callback, engine::Ref* owner);

    TakeFriendsHandler();
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;
};
