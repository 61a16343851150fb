#include "net/CurlTransfer.h"

#include "core/log/logx.h"
#include "net/Protocol.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

namespace net {

namespace {

std::size_t readBody(char* buffer, std::size_t size, std::size_t count, void* userData) {
    auto& request = *static_cast<Protocol*>(userData);
    const std::size_t wanted = size * count;
    const auto left = static_cast<std::size_t>(std::max(0, request.bodyLength - request.readOffset));
    const std::size_t n = std::min(wanted, left);
    if (n == 0) {
        return 0;
    }
    std::memcpy(buffer, request.requestBytes.data() + request.readOffset, n);
    request.readOffset += static_cast<std::int32_t>(n);
    return n;
}

// The reply as it arrives, held to the connection's limit.
struct ReplySink {
    std::vector<std::uint8_t>* bytes;
    std::size_t limit;
    bool overLimit = false;
};

std::size_t writeReply(char* data, std::size_t size, std::size_t count, void* userData) {
    auto& sink = *static_cast<ReplySink*>(userData);
    const std::size_t n = size * count;
    if (n > sink.limit - sink.bytes->size()) {
        // Nothing this large is a reply the game can read: stop before holding any more of it.
        sink.overLimit = true;
        return 0;
    }
    sink.bytes->insert(sink.bytes->end(), data, data + n);
    return n;
}

// libcurl asks this while the exchange runs; a non-zero answer aborts it.
int checkStop(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const TransferStop*>(userData)->requested() ? 1 : 0;
}

void setBody(CURL* curl, Protocol& request) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    if (request.bodyLength > 0) {
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &request);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.bodyLength));
    } else {
        // A POST of zero length; without a size and fields libcurl would read standard input.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }
}

// One exchange's libcurl handles and header list; freeing it closes the handle's connection.
struct Exchange {
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = nullptr;
    bool added = false;

    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (added) {
            curl_multi_remove_handle(multi, curl);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
        }
        curl_slist_free_all(headers);
    }
};

// Runs the exchange to its end, as curl_easy_perform would, but in a wait that the connection's
// stop can cut short: a close wakes it, and the transfer ends as aborted.
CURLcode run(Exchange& exchange, TransferStop* stop) {
    if (curl_multi_add_handle(exchange.multi, exchange.curl) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    exchange.added = true;
    if (stop != nullptr) {
        CURLM* multi = exchange.multi;
        stop->setWaker([multi] { curl_multi_wakeup(multi); });
    }
    CURLcode result = CURLE_FAILED_INIT;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(exchange.multi, &running) != CURLM_OK) {
            break;
        }
        bool finished = false;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(exchange.multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == exchange.curl) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) {
            break;
        }
        if (stop != nullptr && stop->requested()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // libcurl shortens the wait to its own next deadline (time-outs, retries of the connect).
        if (curl_multi_poll(exchange.multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            break;
        }
    }
    if (stop != nullptr) {
        stop->setWaker({});
    }
    return result;
}

}  // namespace

void CurlTransfer::globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

TransferResult CurlTransfer::perform(const TransferOptions& options, Protocol& request) {
    TransferResult result;
    auto exchange = std::make_shared<Exchange>();
    CURL* curl = exchange->curl;
    if (curl == nullptr || exchange->multi == nullptr) {
        return result;
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(options.readTimeout));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The root comes from the server's own lists; only web schemes, and no redirects.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    if (options.keepAlive) {
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPIDLE, static_cast<long>(options.keepIdle));
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPINTVL, static_cast<long>(options.keepInterval));
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    exchange->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, exchange->headers);
    setBody(curl, request);
    ReplySink sink{&result.replyBytes, options.maxReplyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (options.maxReplyBytes < static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())) {
        // A reply that announces a larger body fails before any of it is read.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    }
    if (options.stop) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &checkStop);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, options.stop.get());
    }

    const CURLcode code = run(*exchange, options.stop.get());
    result.curlCode = static_cast<std::int32_t>(code);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // libcurl reports 0 when no answer came; the request keeps its "no status" mark then.
    result.httpCode = status == 0 ? -1 : static_cast<std::int32_t>(status);
    if (sink.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        logx::error("reply of %s passes the limit of %zu bytes; transfer stopped", options.url.c_str(),
                    options.maxReplyBytes);
    }
    result.leftover = std::move(exchange);
    return result;
}

}  // namespace net
