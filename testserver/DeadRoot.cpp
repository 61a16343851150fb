#include "testserver/DeadRoot.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testserver {
namespace {

// The hang-up loop wakes this often to see whether it should end, and ends by itself after a while.
constexpr int kPollMs = 50;
constexpr int kRequestWaitMs = 2000;
constexpr auto kLifetime = std::chrono::minutes(30);

}  // namespace

DeadRoot::DeadRoot(Mode mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return;
    }
    if (mode == Mode::HangUp) {
        if (::listen(fd_, 16) != 0) return;
        thread_ = std::thread([this] { hangUpLoop(); });
    }
    port_ = ntohs(addr.sin_port);
}

DeadRoot::~DeadRoot() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

std::string DeadRoot::root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void DeadRoot::hangUpLoop() {
    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Once the request has arrived (so the client is past connecting), a reset rather than a tidy
        // close, so the client sees the connection break while it waits for the reply.
        pollfd request{client, POLLIN, 0};
        ::poll(&request, 1, kRequestWaitMs);
        linger off{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &off, sizeof(off));
        ::close(client);
    }
}

}  // namespace testserver
