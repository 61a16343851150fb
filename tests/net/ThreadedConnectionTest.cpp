// A connection's worker against the engine thread: requests, their owners and their handlers end on
// the engine thread whatever the worker still holds; `close` ends the worker before it returns, even
// in the middle of a transfer, and a connection never runs two; a reply body is held to the limit.
#include "net/Connection.h"
#include "net/IHandler.h"
#include "net/MessageFactory.h"
#include "net/Protocol.h"
#include "net/Transfer.h"
#include "platform/base/RefPtr.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Node.h"
#include "support/EngineStep.h"
#include "support/RecordingHandler.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Where each watched object was destroyed.
class Endings {
public:
    void note(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        diedOn_[name] = std::this_thread::get_id();
    }
    bool ended(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return diedOn_.count(name) > 0;
    }
    std::thread::id thread(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return diedOn_.at(name);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::thread::id> diedOn_;
};

// A node that owns a request, as a scene or a dialog does.
class OwnerNode : public engine::Node {
public:
    static OwnerNode* create(Endings* endings) {
        auto* node = new OwnerNode();
        node->endings_ = endings;
        node->autorelease();
        return node;
    }
    ~OwnerNode() override { endings_->note("owner"); }

private:
    Endings* endings_ = nullptr;
};

// A handler that holds an engine object of its own, as handlers that keep a screen's node do.
class WatchedHandler : public net::IHandler {
public:
    WatchedHandler(const char* command, net::Connection* connection, Endings* endings, std::string name)
        : IHandler(command, connection), endings_(endings), name_(std::move(name)), keepsake_(engine::Node::create()) {}
    ~WatchedHandler() override { endings_->note(name_); }

    static boost::shared_ptr<net::Protocol> send(const char* command, net::Connection* connection,
                                                 net::Protocol::Callback callback, engine::Ref* owner,
                                                 Endings* endings, const std::string& name) {
        auto handler = boost::make_shared<WatchedHandler>(command, connection, endings, name);
        auto p = boost::make_shared<net::Protocol>(std::move(callback), owner);
        handler->doSend(p, false);
        return p;
    }

    void onRequest(const Request& p) override {
        p->urlPath = command_;
        p->requestBytes = {1, 2, 3};
    }
    void onMessage(const Request& p) override { p->notice_listener(0, nullptr); }

private:
    Endings* endings_;
    std::string name_;
    engine::RefPtr<engine::Node> keepsake_;
};

// An exchange the test holds at two points: before the reply (until opened, or until the
// connection stops it) and when the finished exchange is let go (until opened).
class GateTransfer : public net::Transfer {
public:
    void holdReplyOf(const std::string& command) {
        std::lock_guard<std::mutex> lock(mutex_);
        heldReplies_[command] = true;
        opened_ = false;
    }
    void holdCloseOf(const std::string& command) {
        std::lock_guard<std::mutex> lock(mutex_);
        heldCloses_[command] = true;
        opened_ = false;
    }
    // Lets every held exchange go on.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        opened_ = true;
        heldReplies_.clear();
        heldCloses_.clear();
        changed_.notify_all();
    }
    int waiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

    net::TransferResult perform(const net::TransferOptions& options, net::Protocol& request) override {
        bool holdReply = false;
        bool holdClose = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            holdReply = heldReplies_[request.urlPath];
            holdClose = heldCloses_[request.urlPath];
        }
        if (holdReply && !waitForOpen(options.stop.get())) {
            return net::TransferResult{42, -1, {}, nullptr};
        }
        net::TransferResult result{0, 200, {0x00}, nullptr};
        if (holdClose) {
            result.leftover = std::shared_ptr<void>(this, [this](void*) { waitForOpen(nullptr); });
        }
        return result;
    }

private:
    // False when the connection stopped the exchange first. Bounded, so a fault cannot hang the run.
    bool waitForOpen(net::TransferStop* stop) {
        if (stop != nullptr) {
            stop->setWaker([this] {
                std::lock_guard<std::mutex> lock(mutex_);
                changed_.notify_all();
            });
        }
        bool opened = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            changed_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return opened_ || (stop != nullptr && stop->requested()); });
            --waiting_;
            opened = opened_;
        }
        if (stop != nullptr) {
            stop->setWaker({});
        }
        return opened;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, bool> heldReplies_;
    std::map<std::string, bool> heldCloses_;
    bool opened_ = false;
    int waiting_ = 0;
};

// A local server whose "held" reply waits until the test lets it go, and whose "big" reply is as
// long as the test says, announced or streamed in chunks, made as it is sent.
class LocalServer {
public:
    LocalServer() {
        server_.Post("/held", [this](const httplib::Request&, httplib::Response& res) {
            ++arrived_;
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            res.set_content(std::string(1, '\0'), "application/octet-stream");
        });
        server_.Post("/ok", [this](const httplib::Request&, httplib::Response& res) {
            ++answered_;
            res.set_content(std::string(1, '\0'), "application/octet-stream");
        });
        server_.Post("/big", [this](const httplib::Request&, httplib::Response& res) { sendBig(res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            thread_ = std::thread([this] { server_.listen_after_bind(); });
            // A stop before the server runs would be missed: wait until it runs.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        }
    }
    ~LocalServer() {
        release();
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    bool running() { return port_ > 0 && server_.is_running(); }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool released() {
        std::lock_guard<std::mutex> lock(mutex_);
        return released_;
    }
    int arrived() const { return arrived_.load(); }
    int answered() const { return answered_.load(); }

    void setBig(std::size_t size, bool announced) {
        bigSize_ = size;
        bigAnnounced_ = announced;
        bigTries_ = 0;
        produced_ = 0;
    }
    int bigTries() const { return bigTries_.load(); }
    std::size_t produced() const { return produced_.load(); }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    void sendBig(httplib::Response& res) {
        ++bigTries_;
        const std::size_t size = bigSize_.load();
        auto write = [this, size](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(kChunk, 'x');
            const std::size_t n = std::min(kChunk, size - offset);
            if (!sink.write(chunk.data(), n)) {
                return false;
            }
            produced_ += n;
            return true;
        };
        if (bigAnnounced_.load()) {
            res.set_content_provider(size, "application/octet-stream",
                                     [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         return write(offset, sink);
                                     });
        } else {
            res.set_chunked_content_provider("application/octet-stream",
                                             [write, size](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= size) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return write(offset, sink);
                                             });
        }
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::atomic<int> arrived_{0};
    std::atomic<int> answered_{0};
    std::atomic<std::size_t> bigSize_{0};
    std::atomic<bool> bigAnnounced_{true};
    std::atomic<int> bigTries_{0};
    std::atomic<std::size_t> produced_{0};
};

class ThreadedConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SystemLog::setCapturing(true);
        nettest::startEngine();
    }

    void TearDown() override {
        gate->open();
        for (auto& c : connections) {
            c->close();
        }
        // What the workers handed back goes before the watched objects' journal does.
        nettest::stepEngine();
        log.failed.clear();
        nettest::stopEngine();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
    }

    // The error records logged since the last call.
    static std::vector<std::string> errorLines() {
        std::vector<std::string> lines;
        for (const auto& record : engine::SystemLog::takeCaptured()) {
            if (record.priority == engine::SystemLog::Priority::Error) {
                lines.push_back(record.text);
            }
        }
        return lines;
    }

    boost::shared_ptr<net::Connection> connect(const std::string& root, bool gated) {
        auto c = boost::make_shared<net::Connection>("threaded connection test", nullptr, 1);
        if (gated) {
            c->set_transfer(gate);
        }
        c->set_read_timeout(10);
        c->set_connect_timeout(5);
        c->connect(root);
        connections.push_back(c);
        return c;
    }

    boost::shared_ptr<net::Protocol> send(const char* command, net::Connection* c) {
        return nettest::RecordingHandler::send(command, c, [this](int, void*) { ++callbacks; }, nullptr, &log);
    }

    const std::thread::id engineThread = std::this_thread::get_id();
    boost::shared_ptr<GateTransfer> gate = boost::make_shared<GateTransfer>();
    std::vector<boost::shared_ptr<net::Connection>> connections;
    Endings endings;
    nettest::HandlerLog log;
    int callbacks = 0;
};

TEST_F(ThreadedConnectionTest, OwnerLetGoInItsCallbackEndsOnTheEngineThread) {
    auto c = connect("http://127.0.0.1:9/", true);
    auto* owner = OwnerNode::create(&endings);
    nettest::runningScene()->addChild(owner);
    nettest::stepEngine();  // the scene is the owner's only holder now

    // The finished exchange is slow to close, so the worker is still busy with the request when
    // the engine delivers it and the owner's holders let go in the callback.
    gate->holdCloseOf("world/entry");
    bool called = false;
    boost::shared_ptr<net::Protocol> request = WatchedHandler::send(
        "world/entry", c.get(),
        [&](int, void*) {
            called = true;
            owner->removeFromParent();
            request.reset();
        },
        owner, &endings, "handler");
    ASSERT_TRUE(nettest::stepUntil([&] { return called; }));
    gate->open();

    ASSERT_TRUE(nettest::stepUntil([&] { return endings.ended("owner") && endings.ended("handler"); }));
    EXPECT_EQ(endings.thread("owner"), engineThread);
    EXPECT_EQ(endings.thread("handler"), engineThread);
}

TEST_F(ThreadedConnectionTest, RequestsTheWorkerDropsEndOnTheEngineThread) {
    auto c = connect("http://127.0.0.1:9/", true);

    // A request cancelled while it waits is dropped by the worker when it comes to it.
    gate->holdReplyOf("game/spin");
    auto spin = WatchedHandler::send("game/spin", c.get(), [this](int, void*) { ++callbacks; }, nullptr, &endings,
                                     "spin handler");
    ASSERT_TRUE(nettest::stepUntil([&] { return gate->waiting() == 1; }));
    auto cancelled = WatchedHandler::send("world/refresh", c.get(), nullptr, nullptr, &endings, "cancelled handler");
    cancelled->cancel();
    cancelled.reset();
    gate->open();
    ASSERT_TRUE(nettest::stepUntil([&] { return callbacks == 1 && endings.ended("cancelled handler"); }));
    EXPECT_EQ(endings.thread("cancelled handler"), engineThread);

    // Close stops the transfer in progress; what still waits goes with the queue.
    gate->holdReplyOf("game/spin");
    spin.reset();
    WatchedHandler::send("game/spin", c.get(), nullptr, nullptr, &endings, "stopped handler");
    ASSERT_TRUE(nettest::stepUntil([&] { return gate->waiting() == 1; }));
    WatchedHandler::send("world/entry", c.get(), nullptr, nullptr, &endings, "waiting handler");
    c->close();
    EXPECT_EQ(c->runningWorkers(), 0);
    ASSERT_TRUE(nettest::stepUntil([&] { return endings.ended("stopped handler") && endings.ended("waiting handler"); }));
    EXPECT_EQ(endings.thread("stopped handler"), engineThread);
    EXPECT_EQ(endings.thread("waiting handler"), engineThread);
    EXPECT_EQ(callbacks, 1);
}

// The worker waits in the send gate, and nothing of the request reaches the server before the gate
// lets it go, as a login waits there for the device's new uuid to be on disk.
TEST_F(ThreadedConnectionTest, RequestWaitsInTheSendGateAndLeavesOnceItOpens) {
    LocalServer server;
    ASSERT_TRUE(server.running());
    auto c = connect(server.root(), false);
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool saved = false;
    };
    auto gate = std::make_shared<Gate>();
    c->set_send_gate([gate] {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->entered = true;
        gate->changed.notify_all();
        gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->saved; });
        return gate->saved;
    });
    send("ok", c.get());
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(10), [&] { return gate->entered; }));
    }
    EXPECT_EQ(server.answered(), 0);
    nettest::stepEngine();
    EXPECT_EQ(callbacks, 0);

    {
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->saved = true;
    }
    gate->changed.notify_all();
    ASSERT_TRUE(nettest::stepUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(server.answered(), 1);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ThreadedConnectionTest, CloseCutsAHeldTransferShortAndTheWorkerIsGone) {
    LocalServer server;
    ASSERT_TRUE(server.running());
    auto c = connect(server.root(), false);
    send("held", c.get());
    ASSERT_TRUE(nettest::stepUntil([&] { return server.arrived() == 1; }));

    c->close();
    EXPECT_EQ(c->runningWorkers(), 0);
    EXPECT_FALSE(server.released()) << "the worker ended while the server still held the reply";
    nettest::stepEngine();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ThreadedConnectionTest, ConnectAfterCloseRunsOneWorker) {
    LocalServer server;
    ASSERT_TRUE(server.running());
    auto c = connect(server.root(), false);
    EXPECT_EQ(c->runningWorkers(), 1);
    c->connect(server.root());
    EXPECT_EQ(c->runningWorkers(), 1) << "connecting again adds no worker";

    send("held", c.get());
    ASSERT_TRUE(nettest::stepUntil([&] { return server.arrived() == 1; }));
    c->close();
    c->connect(server.root());
    EXPECT_EQ(c->runningWorkers(), 1);

    send("ok", c.get());
    ASSERT_TRUE(nettest::stepUntil([&] { return callbacks == 1; }));
    EXPECT_EQ(server.answered(), 1);
    EXPECT_EQ(server.arrived(), 1) << "the closed request is not sent again";
}

TEST_F(ThreadedConnectionTest, ReplyPastTheLimitFailsEarlyLikeATransferError) {
    LocalServer server;
    ASSERT_TRUE(server.running());
    constexpr std::size_t kLimit = 64 * 1024;
    constexpr std::size_t kFar = 256u * 1024 * 1024;
    constexpr std::size_t kCodec = MessageFactory::kMaxMessageBytes;
    // Loopback socket buffers grow to a few MiB each way; far less than the long bodies.
    constexpr std::size_t kSocketSlack = 48u * 1024 * 1024;
    struct Case {
        const char* name;
        std::size_t limit;  // 0: the connection's default
        std::size_t size;
        bool announced;
        bool arrives;
    };
    const Case cases[] = {
        {"at the limit, announced", kLimit, kLimit, true, true},
        {"at the limit, streamed", kLimit, kLimit, false, true},
        {"a byte over, announced", kLimit, kLimit + 1, true, false},
        {"a byte over, streamed", kLimit, kLimit + 1, false, false},
        {"far over, announced", kLimit, kFar, true, false},
        {"far over, streamed", kLimit, kFar, false, false},
        {"past the codec's limit, streamed", 0, 4 * kCodec, false, false},
    };
    for (const Case& k : cases) {
        auto c = connect(server.root(), false);
        if (k.limit > 0) {
            c->set_max_reply_bytes(k.limit);
        }
        const std::size_t limit = c->maxReplyBytes();
        if (k.limit == 0) {
            ASSERT_EQ(limit, kCodec);
        }
        server.setBig(k.size, k.announced);
        log = {};
        callbacks = 0;
        errorLines();
        send("big", c.get());
        ASSERT_TRUE(nettest::stepUntil([&] { return callbacks > 0 || !log.errors.empty(); })) << k.name;

        if (k.arrives) {
            EXPECT_EQ(callbacks, 1) << k.name;
            EXPECT_TRUE(log.errors.empty()) << k.name;
            EXPECT_EQ(server.bigTries(), 1) << k.name;
        } else {
            // A failed transfer: tried once more, then the error hook; never the callback.
            EXPECT_EQ(callbacks, 0) << k.name;
            ASSERT_EQ(log.errors.size(), 1u) << k.name;
            EXPECT_NE(log.errors[0].curlCode, 0) << k.name;
            EXPECT_EQ(log.errors[0].httpCode, 200) << k.name;
            EXPECT_EQ(server.bigTries(), 2) << k.name;
            EXPECT_LE(log.failed[0]->replyBytes.size(), limit) << k.name;
            const std::string line = "reply of " + server.root() + "big passes the limit of " +
                                     std::to_string(limit) + " bytes; transfer stopped";
            EXPECT_EQ(errorLines(), std::vector<std::string>(2, line)) << k.name;
            // Each try was cut off soon after the limit: past it, only what the sockets buffer.
            EXPECT_LT(server.produced(), 2 * (limit + kSocketSlack)) << k.name;
        }
        c->close();
        log.failed.clear();
    }
}

}  // namespace
