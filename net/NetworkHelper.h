#pragma once

#include "net/ErrorType.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace net {
class Connection;
class Protocol;
}  // namespace net

// The two process-wide server links, and the bridge from a failed request to the retry dialog.
class NetworkHelper {
public:
    // "slot connection": its second tries switch the waiting spinner.
    static boost::shared_ptr<net::Connection> Impl;
    // "slot background connection": never shows the spinner and is never cancelled by navigation.
    static boost::shared_ptr<net::Connection> BgClient;

    // The retry dialog with the error's text; status 823 always offers log in again (mode 1).
    // Modes: 0 close, 1 log in again, 2 quit, 3 back to the world map.
    static void showError(const boost::shared_ptr<net::Protocol>& request, const ErrorType& error, int mode);
    static void showError(const boost::shared_ptr<net::Protocol>& request, const std::string& text, int mode);
};
