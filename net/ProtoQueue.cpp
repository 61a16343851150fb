/*
 * Keeps a connection's requests in two lists behind one mutex. A request enters sendList_ at
 * either end, pop_send moves it to replyList_, finish stores the transfer's result in it, and
 * take_resp removes it once it is done. cancel_all and clear only gather the requests under the
 * lock and act on them after leaving it.
 */
#include "net/ProtoQueue.h"

#include "net/Protocol.h"

#include <algorithm>

namespace net {

using Lock = std::lock_guard<std::mutex>;

void ProtoQueue::push_back(const Entry& p) {
    Lock lock(mutex_);
    sendList_.push_back(p);
}

void ProtoQueue::push_front(const Entry& p) {
    Lock lock(mutex_);
    sendList_.push_front(p);
}

// With null, cancelled A, live B and C waiting, B is returned, A lands in `dropped`, the null
// vanishes and C stays. The result is null when no live entry is left.
ProtoQueue::Entry ProtoQueue::pop_send(std::vector<Entry>& dropped) {
    Lock lock(mutex_);
    while (!sendList_.empty()) {
        Entry p = std::move(sendList_.front());
        sendList_.pop_front();
        if (p && !p->cancelled) {
            // Listed under the same lock that took it off the send list, so count_url cannot miss
            // a request between the two.
            replyList_.push_back(p);
            return p;
        }
        if (p) {
            // Letting it go here could run its destructor, and with it the owner's release, under
            // the lock.
            dropped.push_back(std::move(p));
        }
    }
    return nullptr;
}

bool ProtoQueue::take_resp(const Entry& p) {
    Lock lock(mutex_);
    auto it = std::find(replyList_.begin(), replyList_.end(), p);
    // replyList_ receives only non-null entries, so a null p is not found and never dereferenced.
    if (it == replyList_.end() || !p->done.load()) {
        return false;
    }
    replyList_.erase(it);
    return true;
}

int ProtoQueue::count_url(const std::string& command) {
    Lock lock(mutex_);
    auto waiting = std::count_if(sendList_.begin(), sendList_.end(),
                                 [&](const Entry& p) { return p && p->urlPath == command; });
    auto taken = std::count_if(replyList_.begin(), replyList_.end(), [&](const Entry& p) {
        // Being cancelled frees the command only once the transfer is done as well. A cancelled
        // entry still in the send list counts until pop_send drops it.
        return p->urlPath == command && !(p->done && p->cancelled);
    });
    return static_cast<int>(waiting + taken);
}

bool ProtoQueue::has_delay() {
    Lock lock(mutex_);
    // A cancelled second try is not pending any more: nothing will be delivered for it.
    auto pending = [](const Entry& p) { return p && p->sendCount > 1 && !p->silent && !p->cancelled; };
    return std::any_of(sendList_.begin(), sendList_.end(), pending) ||
           std::any_of(replyList_.begin(), replyList_.end(), pending);
}

void ProtoQueue::cancel_all() {
    // Cancelling lets owners go, and an owner's destructor may use the queue again: no lock held then.
    std::deque<Entry> all;
    {
        Lock lock(mutex_);
        // A copy: cancelled requests stay listed until pop_send or take_resp removes them.
        all = sendList_;
        all.insert(all.end(), replyList_.begin(), replyList_.end());
    }
    for (const Entry& p : all) {
        if (p) {
            p->cancel();
        }
    }
}

void ProtoQueue::clear() {
    // The requests go after the lock is left, for the same reason as in cancel_all.
    std::deque<Entry> dropped;
    {
        Lock lock(mutex_);
        dropped.swap(sendList_);
        dropped.insert(dropped.end(), replyList_.begin(), replyList_.end());
        replyList_.clear();
    }
    for (const Entry& p : dropped) {
        if (p) {
            p->inFlight.end();
        }
    }
}

bool ProtoQueue::send_empty() {
    Lock lock(mutex_);
    return sendList_.empty();
}

void ProtoQueue::finish(const Entry& p, TransferResult&& result) {
    Lock lock(mutex_);
    p->curlCode = result.curlCode;
    p->httpCode = result.httpCode;
    p->replyBytes = std::move(result.replyBytes);
    // Set last, so a reader that sees true without the lock also sees the results stored above.
    p->done = true;
}

std::size_t ProtoQueue::sendSize() {
    Lock lock(mutex_);
    return sendList_.size();
}

std::size_t ProtoQueue::replySize() {
    Lock lock(mutex_);
    return replyList_.size();
}

}  // namespace net
