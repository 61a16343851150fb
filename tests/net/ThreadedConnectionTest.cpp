// A connection's worker against the engine thread: requests, their owners and their handlers end on
// the engine thread whatever the worker still holds.
#include "net/Connection.h"
#include "net/IHandler.h"
#include "net/Protocol.h"
#include "net/Transfer.h"
#include "platform/base/RefPtr.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Node.h"
#include "support/EngineStep.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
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

// An exchange the test holds at two points: before the reply and when the finished exchange is let
// go, each until opened.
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
        if (holdReply) {
            waitForOpen();
        }
        net::TransferResult result{0, 200, {0x00}, nullptr};
        if (holdClose) {
            result.leftover = std::shared_ptr<void>(this, [this](void*) { waitForOpen(); });
        }
        return result;
    }

private:
    // Bounded, so a fault cannot hang the run.
    void waitForOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return opened_; });
        --waiting_;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, bool> heldReplies_;
    std::map<std::string, bool> heldCloses_;
    bool opened_ = false;
    int waiting_ = 0;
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
            nettest::stepUntil([&] { return c->runningWorkers() == 0; });
        }
        // What the workers handed back goes before the watched objects' journal does.
        nettest::stepEngine();
        nettest::stopEngine();
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
    }

    boost::shared_ptr<net::Connection> connect(const std::string& root) {
        auto c = boost::make_shared<net::Connection>("threaded connection test", nullptr, 1);
        c->set_transfer(gate);
        c->set_read_timeout(10);
        c->set_connect_timeout(5);
        c->connect(root);
        connections.push_back(c);
        return c;
    }

    const std::thread::id engineThread = std::this_thread::get_id();
    boost::shared_ptr<GateTransfer> gate = boost::make_shared<GateTransfer>();
    std::vector<boost::shared_ptr<net::Connection>> connections;
    Endings endings;
    int callbacks = 0;
};

TEST_F(ThreadedConnectionTest, OwnerLetGoInItsCallbackEndsOnTheEngineThread) {
    auto c = connect("http://127.0.0.1:9/");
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
    auto c = connect("http://127.0.0.1:9/");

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
}

}  // namespace
