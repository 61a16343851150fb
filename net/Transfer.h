#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace net {

class Protocol;

// A connection's word to its running exchange that it is closing. The exchange looks at it whenever
// libcurl reports progress, and leaves a way to wake it while it waits on the network, so a close
// does not wait for a slow server.
class TransferStop {
public:
    bool requested() const { return requested_.load(); }

    // Sets the word and wakes the exchange that waits now, if any.
    void request() {
        requested_.store(true);
        std::lock_guard<std::mutex> lock(mutex_);
        if (waker_) {
            waker_();
        }
    }

    // The running exchange's wake-up; it clears it (empty function) before what it wakes goes.
    void setWaker(std::function<void()> waker) {
        std::lock_guard<std::mutex> lock(mutex_);
        waker_ = std::move(waker);
    }

private:
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    std::function<void()> waker_;
};

// What one exchange needs to know about its connection, copied when the worker takes the request.
struct TransferOptions {
    std::string url;
    std::int32_t readTimeout = 60;
    std::int32_t connectTimeout = 30;
    bool keepAlive = false;
    std::int32_t keepIdle = 60;
    std::int32_t keepInterval = 30;
    // Authority that vouches for https peers; empty uses the system's.
    std::string caFile;
    // The largest reply body taken; the exchange fails as soon as a reply passes it.
    std::size_t maxReplyBytes = SIZE_MAX;
    // Set when the connection closes; null when nothing can stop the exchange.
    std::shared_ptr<TransferStop> stop;
};

struct TransferResult {
    std::int32_t curlCode = -1;
    std::int32_t httpCode = -1;
    std::vector<std::uint8_t> replyBytes;
    // What is left of the exchange once the reply is in (libcurl's handle and its connection);
    // releasing it closes them. The worker lets it go after handing the reply over.
    std::shared_ptr<void> leftover;
};

// One blocking exchange of a request's body for the reply. The worker thread calls it with no lock
// held; the request's body is the worker's to read until the call returns.
class Transfer {
public:
    virtual ~Transfer() = default;
    virtual TransferResult perform(const TransferOptions& options, Protocol& request) = 0;
};

}  // namespace net
