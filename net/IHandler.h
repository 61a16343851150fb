#pragma once

#include "net/ErrorType.h"
#include "net/MessageFactory.h"
#include "net/ProtoHeader.h"
#include "net/Protocol.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace net {

class Connection;
class Protocol;

// The base of every command handler: the duplicate rule, the second try and the dispatch of a reply
// to `onMessage` or `onError`. Handlers are held by boost::shared_ptr; a request keeps its handler.
class IHandler : public boost::enable_shared_from_this<IHandler> {
public:
    using Request = boost::shared_ptr<Protocol>;

    IHandler(const char* command, Connection* connection);
    virtual ~IHandler() = default;
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;

    // True when the request has arrived, or when it may not be tried again.
    virtual bool isBack(const Request& p);
    // The one way in for first sends, second tries and retries.
    virtual void doSend(const Request& p, bool atHead);
    virtual void doRetry(const Request& p);
    // Frames the request: sets its command text and body, and whether it is silent.
    virtual void onRequest(const Request& p);
    virtual void onResponse(const Request& p);
    // A reply arrived with a non-empty body.
    virtual void onMessage(const Request& p);
    // The request failed for good (never called for silent requests).
    virtual void onError(const Request& p, const ErrorType& error);

    const char* command() const { return command_; }
    Connection* connection() const { return connection_; }

protected:
    // The standard framing: the command text and the 48-byte header of the account in memory.
    void writeHeader(const Request& p) const;
    // The header followed by the request record.
    template <class T>
    void writeBody(const Request& p, const T& record) const {
        writeHeader(p);
        MessageFactory::encode(record, p->requestBytes, ProtoHeader::SIZE);
    }
    // Fills `reply` from the reply bytes. A reply that cannot be read is a failure like an empty
    // one: logged, then `onError` with (0, 200) unless the request is silent; false then.
    template <class T>
    bool decodeReply(const Request& p, T& reply) {
        if (MessageFactory::decode(reply, p->replyBytes, 0) < 0) {
            onBadReply(p);
            return false;
        }
        return true;
    }
    void onBadReply(const Request& p);

    const char* command_;
    Connection* connection_;
    std::int32_t maxTries = 2;
    bool allowDuplicate = false;
};

}  // namespace net
