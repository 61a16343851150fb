#pragma once

#include "net/Transfer.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net {

class Protocol;
class ProtoQueue;

// One link to the game server: its root, time-outs and keep-alive, its request queue and the worker
// threads that carry the requests one at a time. Held by boost::shared_ptr.
//
// Locks: the connection lock guards the settings, `closed` and the wake-up; the queue has its own
// lock, always taken inside the connection lock, never around it.
//
// Threads: `connect` starts the workers and `close` ends them: it stops the transfer in progress and
// waits for them, so a connection never has more workers than its thread count. Requests end on the
// engine thread, never on a worker: their owners and handlers are engine objects.
class Connection : public boost::enable_shared_from_this<Connection> {
public:
    using TimeOutHandler = std::function<void(bool show)>;
    // Asked by the worker, just before a request that carries the player's identity goes out; blocks
    // until that identity is on disk, and answers false when it could not be saved.
    using SendGate = std::function<bool()>;
    // What a request the gate held back fails with: libcurl's code for a failed local write.
    static constexpr std::int32_t kIdentityNotSaved = 23;

    Connection(std::string name, TimeOutHandler timeOutHandler, std::int32_t threadCount);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts the workers. Called at launch; on a connection already started it only moves the root.
    void connect(const std::string& root);
    // The root always ends in "/" ("" becomes "/").
    void set_url_root(const std::string& root);
    void set_read_timeout(std::int32_t seconds);
    void set_connect_timeout(std::int32_t seconds);
    // Either value below 1 switches keep-alive off.
    void set_keep_alive(std::int32_t idle, std::int32_t interval);
    // The authority file https roots are verified against; empty: the system's default.
    void set_ca_file(const std::string& path);
    // Without a gate every request goes out at once. A request the gate refuses does not leave: it
    // fails like a transfer (`kIdentityNotSaved`), and its second try or retry asks the gate again.
    // A close waits for a gate that is waiting for the disk.
    void set_send_gate(SendGate gate);
    int count_url(const std::string& command);
    void send(const boost::shared_ptr<Protocol>& p, bool atHead);
    void cancel_all();
    // Cancels everything, stops the transfer in progress and waits for the workers to end; nothing
    // is delivered after this. Engine thread.
    void close();
    // The largest reply body a transfer takes: the codec's message limit unless set, for every reply
    // of the connection (the version check's JSON as well). A larger one fails as a transfer error,
    // stopped as soon as it passes the limit.
    void set_max_reply_bytes(std::size_t bytes);

    const std::string& name() const { return name_; }
    std::string root();
    std::int32_t readTimeout();
    std::int32_t connectTimeout();
    bool keepAlive();
    std::int32_t keepIdle();
    std::int32_t keepInterval();
    std::string caFile();
    bool closed();
    std::size_t maxReplyBytes();
    bool spinnerShown() const { return spinnerShown_; }
    ProtoQueue& queue() { return *queue_; }

    // The exchange the workers use; libcurl unless a test puts its own in.
    void set_transfer(const boost::shared_ptr<Transfer>& transfer);
    // Workers started and not yet ended (none once `close` returns).
    int runningWorkers() const { return runningWorkers_.load(); }

    // One turn of a worker without waiting: takes the next live request, if any, carries it and hands
    // the delivery to the engine thread. Lets single-threaded tests drive the road step by step.
    bool work_once();

private:
    // A worker runs until its own stop is asked for, whatever a later `connect` does.
    void main_thread(int index, std::shared_ptr<TransferStop> stop);
    boost::shared_ptr<Protocol> wait_for_request(const TransferStop& stop);
    // Carries one request with the settings and the exchange of the moment, then hands it to the
    // engine thread.
    void carry(boost::shared_ptr<Protocol> p, const std::shared_ptr<TransferStop>& stop);
    // Asks the workers to stop and waits for them (except the calling thread, should it be one).
    void stopWorkers();
    // Needs the connection lock.
    TransferOptions optionsFor(const Protocol& p);
    // A copy of one setting, read under the connection lock.
    template <typename T>
    T locked(const T& field);
    // Delivers the request's reply, or sends it again; nothing when it left the reply list meanwhile.
    void handle_resp(const boost::shared_ptr<Protocol>& p);
    void updateSpinner();

    const std::string name_;
    const std::int32_t threadCount_;
    std::string root_;
    std::int32_t readTimeout_ = 60;
    std::int32_t connectTimeout_ = 30;
    bool keepAlive_ = false;
    std::int32_t keepIdle_ = 60;
    std::int32_t keepInterval_ = 30;
    bool closed_ = false;
    bool spinnerShown_ = false;
    boost::shared_ptr<ProtoQueue> queue_;
    std::size_t maxReplyBytes_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    TimeOutHandler timeOutHandler_;
    boost::shared_ptr<Transfer> transfer_;
    std::string caFile_;
    SendGate sendGate_;
    std::vector<std::thread> workers_;
    std::shared_ptr<TransferStop> stop_;  // the running workers' stop
    std::atomic<int> runningWorkers_{0};
};

}  // namespace net
