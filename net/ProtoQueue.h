#pragma once

#include "net/Transfer.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace net {

class Protocol;

// The requests of one connection: those waiting to be sent, and those taken by the worker and not
// yet delivered. Every operation holds the queue lock for its whole run.
class ProtoQueue {
public:
    using Entry = boost::shared_ptr<Protocol>;

    void push_back(const Entry& p);
    void push_front(const Entry& p);
    // Takes cancelled entries off the head into `dropped`, moves the first live one to the reply list
    // and returns it. The dropped requests are the caller's to let go, on the engine thread.
    Entry pop_send(std::vector<Entry>& dropped);
    // Removes the entry from the reply list once its transfer has ended; false when it is not there
    // or still in transfer.
    bool take_resp(const Entry& p);
    // Entries of the command that block another send of it; a cancelled one still in transfer counts.
    int count_url(const std::string& command);
    // A non-silent second try that is still pending.
    bool has_delay();
    void cancel_all();
    // Empties both lists; the requests end on the calling thread, which must be the engine thread.
    // They are no work in flight from then on, whoever still holds them.
    void clear();
    bool send_empty();
    // Stores the worker's transfer result in its request and marks it done.
    void finish(const Entry& p, TransferResult&& result);

    std::size_t sendSize();
    std::size_t replySize();

private:
    std::mutex mutex_;
    std::deque<Entry> sendList_;
    std::deque<Entry> replyList_;
};

}  // namespace net
