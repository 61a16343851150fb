#pragma once

#include <string>

#include "net/IHandler.h"

// "friends": the host's Facebook friend list (its JSON text, as the caller hands it over) goes up; the
// server answers with each friend's game state. A failure ends quietly after the second try: the
// ranking stays as it was.
class TakeFriendsHandler : public net::IHandler {
public:
    static boost::shared_ptr<net::Protocol> send(const std::string& facebookFriends, net::Protocol::Callback callback,
                                                 engine::Ref* owner);

    explicit TakeFriendsHandler(std::string facebookFriends);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    std::string facebookFriends_;
};
