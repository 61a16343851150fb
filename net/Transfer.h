#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

class Protocol;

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
