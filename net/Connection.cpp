#include "net/Connection.h"

#include "net/CurlTransfer.h"
#include "net/MessageFactory.h"
#include "net/ProtoQueue.h"
#include "net/Protocol.h"

#include <boost/make_shared.hpp>

#include "core/log/logx.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/scheduler/WorkInFlight.h"

namespace net {

using Lock = std::unique_lock<std::mutex>;

namespace {

// A request holds its owner and its handler, engine objects whose reference counts are not atomic,
// so a request must end on the engine thread. A worker hands every request it lets go back there;
// whatever the engine thread waits for, it is not these any more.
void letGoOnEngineThread(std::vector<boost::shared_ptr<Protocol>> requests) {
    for (const auto& p : requests) {
        p->inFlight.end();
    }
    if (!requests.empty()) {
        engine::runOnEngineThread([held = std::move(requests)] {});
    }
}

}  // namespace

Connection::Connection(std::string name, TimeOutHandler timeOutHandler, std::int32_t threadCount)
    : name_(std::move(name)),
      threadCount_(threadCount),
      queue_(boost::make_shared<ProtoQueue>()),
      maxReplyBytes_(MessageFactory::kMaxMessageBytes),
      timeOutHandler_(std::move(timeOutHandler)),
      transfer_(boost::make_shared<CurlTransfer>()) {}

Connection::~Connection() {
    {
        Lock lock(mutex_);
        closed_ = true;
    }
    stopWorkers();
}

void Connection::connect(const std::string& root) {
    set_url_root(root);
    CurlTransfer::globalInit();
    {
        Lock lock(mutex_);
        if (!closed_ && !workers_.empty()) {
            return;
        }
    }
    // Workers of an earlier close that could not wait for them are gone before new ones start.
    stopWorkers();
    Lock lock(mutex_);
    closed_ = false;
    // The workers hold the connection by a plain pointer: it waits for them before it goes.
    stop_ = std::make_shared<TransferStop>();
    for (std::int32_t i = 0; i < threadCount_; ++i) {
        runningWorkers_.fetch_add(1);
        workers_.emplace_back(&Connection::main_thread, this, static_cast<int>(i), stop_);
    }
}

void Connection::set_url_root(const std::string& root) {
    Lock lock(mutex_);
    root_ = root;
    if (root_.empty() || root_.back() != '/') {
        root_ += '/';
    }
}

void Connection::set_read_timeout(std::int32_t seconds) {
    Lock lock(mutex_);
    readTimeout_ = seconds;
}

void Connection::set_connect_timeout(std::int32_t seconds) {
    Lock lock(mutex_);
    connectTimeout_ = seconds;
}

void Connection::set_keep_alive(std::int32_t idle, std::int32_t interval) {
    Lock lock(mutex_);
    keepAlive_ = idle >= 1 && interval >= 1;
    keepIdle_ = keepAlive_ ? idle : 0;
    keepInterval_ = keepAlive_ ? interval : 0;
}

void Connection::set_ca_file(const std::string& path) {
    Lock lock(mutex_);
    caFile_ = path;
}

void Connection::set_send_gate(SendGate gate) {
    Lock lock(mutex_);
    sendGate_ = std::move(gate);
}

int Connection::count_url(const std::string& command) { return queue_->count_url(command); }

void Connection::send(const boost::shared_ptr<Protocol>& p, bool atHead) {
    if (!p || p->cancelled) {
        return;
    }
    Lock lock(mutex_);
    if (closed_) {
        // No worker will take it: let its owner go at once.
        lock.unlock();
        p->cancel();
        return;
    }
    p->on_send();
    // In flight until its reply is handed back or it is let go.
    p->inFlight = engine::WorkInFlight::begin();
    if (atHead) {
        queue_->push_front(p);
    } else {
        queue_->push_back(p);
    }
    // The worker wakes to a free lock.
    lock.unlock();
    wakeUp_.notify_one();
}

void Connection::cancel_all() {
    queue_->cancel_all();
    // A second try cancelled before the worker reached it is never delivered, so the spinner is
    // checked here as well.
    updateSpinner();
}

void Connection::close() {
    queue_->cancel_all();
    {
        Lock lock(mutex_);
        closed_ = true;
    }
    stopWorkers();
    // No worker is left to touch the queue: what it holds goes here, on the engine thread.
    queue_->clear();
}

void Connection::stopWorkers() {
    std::vector<std::thread> ending;
    {
        Lock lock(mutex_);
        if (stop_) {
            // Under the connection lock, so a worker between its test and its wait cannot miss it.
            stop_->request();
        }
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->get_id() == std::this_thread::get_id()) {
                // A transfer closed its own connection; this worker ends when it returns, and a
                // later connect or the destructor waits for it.
                ++it;
            } else {
                ending.push_back(std::move(*it));
                it = workers_.erase(it);
            }
        }
    }
    wakeUp_.notify_all();
    for (std::thread& worker : ending) {
        worker.join();
    }
}

void Connection::set_max_reply_bytes(std::size_t bytes) {
    Lock lock(mutex_);
    maxReplyBytes_ = bytes;
}

template <typename T>
T Connection::locked(const T& field) {
    Lock lock(mutex_);
    return field;
}

std::string Connection::root() { return locked(root_); }
std::int32_t Connection::readTimeout() { return locked(readTimeout_); }
std::int32_t Connection::connectTimeout() { return locked(connectTimeout_); }
bool Connection::keepAlive() { return locked(keepAlive_); }
std::int32_t Connection::keepIdle() { return locked(keepIdle_); }
std::int32_t Connection::keepInterval() { return locked(keepInterval_); }
std::string Connection::caFile() { return locked(caFile_); }
bool Connection::closed() { return locked(closed_); }
std::size_t Connection::maxReplyBytes() { return locked(maxReplyBytes_); }

void Connection::set_transfer(const boost::shared_ptr<Transfer>& transfer) {
    Lock lock(mutex_);
    transfer_ = transfer;
}

TransferOptions Connection::optionsFor(const Protocol& p) {
    TransferOptions options;
    options.url = root_ + p.urlPath;
    options.readTimeout = readTimeout_;
    options.connectTimeout = connectTimeout_;
    options.keepAlive = keepAlive_;
    options.keepIdle = keepIdle_;
    options.keepInterval = keepInterval_;
    options.caFile = caFile_;
    options.maxReplyBytes = maxReplyBytes_;
    return options;
}

void Connection::main_thread(int /*index*/, std::shared_ptr<TransferStop> stop) {
    while (auto p = wait_for_request(*stop)) {
        carry(std::move(p), stop);
    }
    runningWorkers_.fetch_sub(1);
}

boost::shared_ptr<Protocol> Connection::wait_for_request(const TransferStop& stop) {
    Lock lock(mutex_);
    for (;;) {
        wakeUp_.wait(lock, [&] { return stop.requested() || !queue_->send_empty(); });
        if (stop.requested()) {
            return nullptr;
        }
        std::vector<boost::shared_ptr<Protocol>> dropped;
        auto p = queue_->pop_send(dropped);
        if (!dropped.empty()) {
            lock.unlock();
            letGoOnEngineThread(std::move(dropped));
            lock.lock();
        }
        if (p) {
            return p;
        }
    }
}

bool Connection::work_once() {
    boost::shared_ptr<Protocol> p;
    std::shared_ptr<TransferStop> stop;
    std::vector<boost::shared_ptr<Protocol>> dropped;
    {
        Lock lock(mutex_);
        if (closed_) {
            return false;
        }
        p = queue_->pop_send(dropped);
        stop = stop_;
    }
    letGoOnEngineThread(std::move(dropped));
    if (!p) {
        return false;
    }
    carry(std::move(p), stop);
    return true;
}

void Connection::carry(boost::shared_ptr<Protocol> p, const std::shared_ptr<TransferStop>& stop) {
    // The settings and the exchange are taken together, so that a change in flight applies whole to
    // the next request.
    TransferOptions options;
    boost::shared_ptr<Transfer> transfer;
    SendGate gate;
    {
        Lock lock(mutex_);
        options = optionsFor(*p);
        transfer = transfer_;
        if (p->carriesIdentity) {
            gate = sendGate_;
        }
    }
    options.stop = stop;
    TransferResult result;
    if (gate && !gate()) {
        // The server must not learn an identity the device could still forget.
        logx::error("%s not sent: the player's identity could not be saved", p->urlPath.c_str());
        result.curlCode = kIdentityNotSaved;
    } else {
        result = transfer->perform(options, *p);
    }
    // The reply goes to the engine thread first; the exchange (a socket to close, libcurl's handle to
    // free) is let go after that, while the engine reads the reply.
    const auto leftover = std::move(result.leftover);
    queue_->finish(p, std::move(result));
    if (closed() || (stop && stop->requested())) {
        letGoOnEngineThread({std::move(p)});
        return;
    }
    // The hand-back keeps the request, so that the engine thread, not this one, lets it go last.
    // The connection goes into it at once: this thread must not hold its last reference either.
    // Gone already: its destructor is waiting for this worker.
    if (auto link = weak_from_this().lock()) {
        engine::WorkInFlight flight = std::move(p->inFlight);
        flight.finish([self = std::move(link), request = std::move(p)] { self->handle_resp(request); });
    } else {
        letGoOnEngineThread({std::move(p)});
    }
}

void Connection::handle_resp(const boost::shared_ptr<Protocol>& p) {
    if (closed()) {
        return;
    }
    // Each reply is delivered by its own hand-back, so replies keep the order their hand-backs have.
    if (!queue_->take_resp(p)) {
        updateSpinner();
        return;
    }
    if (!p->isDone()) {
        p->retry();
        if (!p->silent && timeOutHandler_) {
            spinnerShown_ = true;
            timeOutHandler_(true);
        }
        updateSpinner();
        return;
    }
    updateSpinner();
    p->notice_handler();
}

void Connection::updateSpinner() {
    if (spinnerShown_ && timeOutHandler_ && !queue_->has_delay()) {
        spinnerShown_ = false;
        timeOutHandler_(false);
    }
}

}  // namespace net
