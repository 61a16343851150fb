/*
 * Carries one request through its sends to its answer and keeps its owner retained meanwhile.
 * notice_handler passes the reply to the handler, and notice_listener runs the caller's callback;
 * cancel blocks both.
 */
#include "net/Protocol.h"

#include "core/log/logx.h"
#include "net/IHandler.h"
#include "platform/base/Ref.h"

namespace net {

std::int32_t Protocol::s_uid_count = 0;

Protocol::Protocol(Callback callback, engine::Ref* owner)
    : serial(++s_uid_count), owner_(owner), callback_(std::move(callback)) {
    if (owner_ != nullptr) {
        owner_->retain();
    }
}

Protocol::~Protocol() { releaseOwner(); }

void Protocol::on_send() {
    ++sendCount;
    bodyLength = static_cast<std::int32_t>(requestBytes.size());
    readOffset = 0;
    // Otherwise take_resp would accept a repeated send at once, on the strength of the previous
    // transfer.
    done = false;
    httpCode = -1;
    curlCode = -1;
    replyBytes.clear();
}

void Protocol::cancel() {
    cancelled = true;
    callback_ = nullptr;
    releaseOwner();
}

void Protocol::set_handler(const boost::shared_ptr<IHandler>& h) { handler = h; }

bool Protocol::isDone() {
    if (cancelled || !handler) {
        return true;
    }
    return handler->isBack(shared_from_this());
}

void Protocol::retry() {
    if (handler && !cancelled) {
        handler->doRetry(shared_from_this());
    }
}

void Protocol::notice_handler() {
    if (handler && !cancelled) {
        handler->onResponse(shared_from_this());
    }
}

void Protocol::notice_listener(int status, void* data) {
    // A count of 1 is the reference taken in the constructor: nobody else holds the owner, so the
    // answer is dropped.
    if (owner_ != nullptr && owner_->getReferenceCount() <= 1) {
        logx::error("Protocol's Target has been released.");
        cancel();
        return;
    }
    if (callback_ && !cancelled) {
        callback_(status, data);
    }
}

void Protocol::releaseOwner() {
    if (owner_ != nullptr) {
        engine::Ref* owner = owner_;
        // Cleared before the release, so a call that comes back here from the owner's destructor
        // finds null and does not release twice.
        owner_ = nullptr;
        owner->release();
    }
}

}  // namespace net
