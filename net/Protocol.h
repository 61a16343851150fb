#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scheduler/WorkInFlight.h"

namespace engine {
class Ref;
}

namespace net {

class IHandler;

// One request and its reply. Always held by boost::shared_ptr. Everything but the transfer runs on
// the engine thread; the worker reads the body and, under the queue lock, stores the results. It
// also ends on the engine thread: its owner and its handler are engine objects.
class Protocol : public boost::enable_shared_from_this<Protocol> {
public:
    using Callback = std::function<void(int status, void* data)>;

    // Counts every request made, so the first request is number 1. Engine thread only.
    static std::int32_t s_uid_count;

    std::string urlPath;
    std::vector<std::uint8_t> requestBytes;
    std::vector<std::uint8_t> replyBytes;
    boost::shared_ptr<IHandler> handler;
    std::int32_t httpCode = -1;
    std::int32_t curlCode = -1;
    const std::int32_t serial;
    std::int32_t sendCount = 0;
    std::atomic<bool> cancelled{false};
    bool silent = false;
    // The request names the player (the device uuid or the user id): it leaves only once the
    // connection's send gate lets it. Cleared by the one request that names nobody, the version check.
    bool carriesIdentity = true;
    std::atomic<bool> done{false};
    std::int32_t bodyLength = 0;
    std::int32_t readOffset = 0;
    // From each send until its reply is handed back or the request is let go; the worker that
    // carries the request ends it.
    engine::WorkInFlight inFlight;

    // Retains the owner until the request is cancelled or destroyed.
    Protocol(Callback callback, engine::Ref* owner);
    ~Protocol();
    Protocol(const Protocol&) = delete;
    Protocol& operator=(const Protocol&) = delete;

    engine::Ref* owner() const { return owner_; }
    bool hasCallback() const { return static_cast<bool>(callback_); }

    // Ready for one more transfer: counts the send and forgets the last result.
    void on_send();
    // No delivery and no callback from now on; lets the owner go.
    void cancel();
    void set_handler(const boost::shared_ptr<IHandler>& h);
    // True when nothing more will be tried: cancelled, no handler, or the handler says so.
    bool isDone();
    void retry();
    void notice_handler();
    // The handlers' way to answer the caller; nothing when the owner is held by this request alone.
    void notice_listener(int status, void* data);

private:
    void releaseOwner();

    engine::Ref* owner_;
    Callback callback_;
};

}  // namespace net
