#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testserver {

// A server root on 127.0.0.1 that never answers, for the probe's and the transport's failure roads.
// Refuse: the port is bound but not listening, so every connection is refused at once.
// HangUp: connections are accepted and, once the request arrives, reset unread: a request gets nothing
// back.
class DeadRoot {
public:
    enum class Mode { Refuse, HangUp };

    explicit DeadRoot(Mode mode = Mode::Refuse);
    ~DeadRoot();
    DeadRoot(const DeadRoot&) = delete;
    DeadRoot& operator=(const DeadRoot&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string root() const;

private:
    void hangUpLoop();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testserver
