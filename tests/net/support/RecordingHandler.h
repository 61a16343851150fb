#pragma once

#include "net/Connection.h"
#include "net/IHandler.h"
#include "net/Protocol.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <vector>

namespace nettest {

// What a test handler saw: replies handed to `onMessage` and failures handed to `onError`.
// Owned by the test; handlers only point at it, so failed requests kept here form no cycle.
struct HandlerLog {
    int messages = 0;
    std::vector<ErrorType> errors;
    std::vector<boost::shared_ptr<net::Protocol>> failed;
};

// A command handler as the real ones are written, with a fixed three-byte body.
class RecordingHandler : public net::IHandler {
public:
    RecordingHandler(const char* command, net::Connection* connection, bool silent, HandlerLog* log)
        : IHandler(command, connection), silent_(silent), log_(log) {}

    static boost::shared_ptr<net::Protocol> send(const char* command, net::Connection* connection,
                                                 net::Protocol::Callback callback, engine::Ref* owner,
                                                 HandlerLog* log, bool silent = false) {
        auto handler = boost::make_shared<RecordingHandler>(command, connection, silent, log);
        auto p = boost::make_shared<net::Protocol>(std::move(callback), owner);
        handler->doSend(p, false);
        return p;
    }

    void onRequest(const Request& p) override {
        p->urlPath = command_;
        p->requestBytes = {1, 2, 3};
        p->silent = silent_;
    }

    void onMessage(const Request& p) override {
        ++log_->messages;
        p->notice_listener(0, nullptr);
    }

    void onError(const Request& p, const ErrorType& error) override {
        log_->errors.push_back(error);
        log_->failed.push_back(p);
    }

private:
    bool silent_;
    HandlerLog* log_;
};

}  // namespace nettest
