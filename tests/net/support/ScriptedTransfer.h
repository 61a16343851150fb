#pragma once

#include "net/Protocol.h"
#include "net/Transfer.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace nettest {

// A transfer that answers from a script instead of the network: per command, one outcome per try,
// then a plain success. It records what it was asked to carry.
class ScriptedTransfer : public net::Transfer {
public:
    struct Outcome {
        int curlCode = 0;
        int httpCode = 200;
        std::vector<std::uint8_t> body{0x00};
        // Runs inside the transfer, as if the engine thread acted while the request is on the wire.
        std::function<void()> during;
    };

    struct Carried {
        std::string url;
        std::int32_t serial;
        std::int32_t sendCount;
        std::vector<std::uint8_t> body;
    };

    static Outcome fails(int curlCode, int httpCode) { return Outcome{curlCode, httpCode, {}, nullptr}; }
    static Outcome emptyReply() { return Outcome{0, 200, {}, nullptr}; }
    static Outcome reply(std::vector<std::uint8_t> body) { return Outcome{0, 200, std::move(body), nullptr}; }
    static Outcome whileRunning(std::function<void()> during) {
        Outcome o;
        o.during = std::move(during);
        return o;
    }

    void script(const std::string& command, std::vector<Outcome> tries) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& list = scripts_[command];
        list.insert(list.end(), tries.begin(), tries.end());
    }

    net::TransferResult perform(const net::TransferOptions& options, net::Protocol& request) override {
        Outcome outcome;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            carried_.push_back({options.url, request.serial, request.sendCount, request.requestBytes});
            auto& list = scripts_[request.urlPath];
            if (!list.empty()) {
                outcome = list.front();
                list.pop_front();
            }
        }
        if (outcome.during) {
            outcome.during();
        }
        return net::TransferResult{outcome.curlCode, outcome.httpCode, outcome.body, nullptr};
    }

    std::vector<Carried> carried() {
        std::lock_guard<std::mutex> lock(mutex_);
        return carried_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Outcome>> scripts_;
    std::vector<Carried> carried_;
};

}  // namespace nettest
