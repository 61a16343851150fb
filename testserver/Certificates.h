#pragma once

#include <string>

namespace testserver {

// A certificate authority and a server certificate for 127.0.0.1 and localhost, made fresh for one
// test run and written to a temporary folder, so a client can trust exactly that authority with
// peer and host verification on.
class Certificates {
public:
    // Makes the keys and certificates under a new folder in the system's temporary folder.
    // ok() is false when anything failed (the error is on standard error).
    Certificates();
    ~Certificates();
    Certificates(const Certificates&) = delete;
    Certificates& operator=(const Certificates&) = delete;

    bool ok() const { return ok_; }
    const std::string& folder() const { return folder_; }
    // The authority to trust ("ca.crt"); give it to the client as its "server.crt".
    std::string caFile() const { return folder_ + "/ca.crt"; }
    std::string certFile() const { return folder_ + "/server-cert.pem"; }
    std::string keyFile() const { return folder_ + "/server-key.pem"; }

private:
    bool make();

    std::string folder_;
    bool ok_ = false;
};

}  // namespace testserver
