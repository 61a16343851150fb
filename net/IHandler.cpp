/*
 * Carries a request from framing to its outcome. doSend applies the duplicate rule, lets onRequest
 * frame the request, attaches this handler and passes it to the connection. onResponse later sends
 * a non-empty 200 reply to onMessage and other outcomes to onError, both empty here for subclasses
 * to fill.
 */
#include "net/IHandler.h"

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "net/Connection.h"
#include "net/Protocol.h"

namespace net {

namespace {

// The transfer went through and the server answered "OK".
bool answered(const Protocol& p) { return p.curlCode == 0 && p.httpCode == 200; }

}  // namespace

IHandler::IHandler(const char* command, Connection* connection) : command_(command), connection_(connection) {}

bool IHandler::isBack(const Request& p) {
    // With maxTries at 2, a failed request whose sendCount is 1 is not back yet; at 2 it is.
    return answered(*p) || p->sendCount >= maxTries;
}

void IHandler::doSend(const Request& p, bool atHead) {
    if (connection_ == nullptr || !p) {
        return;
    }
    // Tested before onRequest, so a dropped request is neither framed nor given a handler. Retries
    // pass through the same test.
    if (!allowDuplicate && connection_->count_url(command_) > 0) {
        return;
    }
    onRequest(p);
    // Needs a handler already owned by a boost::shared_ptr; otherwise shared_from_this throws.
    p->set_handler(shared_from_this());
    connection_->send(p, atHead);
}

void IHandler::doRetry(const Request& p) { doSend(p, true); }

void IHandler::onRequest(const Request& /*p*/) {}

void IHandler::onResponse(const Request& p) {
    if (answered(*p)) {
        if (!p->replyBytes.empty()) {
            onMessage(p);
            return;
        }
        // The server said "OK" and sent nothing: a reply the game cannot read, like a garbled one.
        logx::error("reply of %s is empty", p->urlPath.c_str());
    }
    if (!p->silent) {
        onError(p, ErrorType(p->curlCode, p->httpCode));
    }
}

void IHandler::onMessage(const Request& /*p*/) {}

void IHandler::onError(const Request& /*p*/, const ErrorType& /*error*/) {}

void IHandler::writeHeader(const Request& p) const {
    p->urlPath = command_;
    const ProtoHeader header{static_cast<std::int32_t>(UserData::uid), UserData::sessionToken, p->serial,
                             UserData::appVersion};
    header.write(p->requestBytes);
}

void IHandler::onBadReply(const Request& p) {
    logx::error("reply of %s does not decode (%d bytes)", p->urlPath.c_str(), static_cast<int>(p->replyBytes.size()));
    if (!p->silent) {
        onError(p, ErrorType(0, 200));
    }
}

}  // namespace net
