#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "testserver/Certificates.h"
#include "testserver/Commands.h"
#include "testserver/ContentStore.h"
#include "testserver/GameState.h"
#include "testserver/Journal.h"
#include "testserver/Scenario.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testserver {

struct ServerOptions {
    int port = 0;            // 0: an ephemeral port
    bool https = false;      // serve TLS with a certificate made for this run
    std::uint64_t seed = 1;  // the spins' generator; the same seed and scenario give the same replies
    std::string contentDir;  // the folder of content packages; empty: none offered
    // How long every request waits before it is answered, as over a phone's network (a scenario's
    // delay comes on top); 0 answers at once, as loopback does.
    std::chrono::milliseconds replyDelay{0};
    int startLevel = 1;  // the level of every new account
};

// The local game server. It listens on 127.0.0.1 only, answers every command of the client with the
// command's reply record, and stops by itself when its owner ends.
class TestServer {
public:
    explicit TestServer(ServerOptions options = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds the port and starts the server thread. False when it cannot (the reason is on stderr).
    bool start();
    void stop();
    bool running() const { return running_; }

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" (or https), always ending in "/".
    std::string root() const;
    // The authority a client must trust in HTTPS mode; empty otherwise.
    std::string caFile() const;

    // Waits until the server has received the given try of a command (it may still be answering it),
    // at most `limit`. True when it has.
    bool waitForTry(const std::string& command, int tryNumber, std::chrono::milliseconds limit);

    // While a try has arrived and is not answered yet (held, say): true when its client still keeps
    // the connection open, false once the client gave up on it, or when the try is not open. Plain
    // HTTP only.
    bool clientWaits(const std::string& command, int tryNumber);

    Scenario& scenario() { return scenario_; }
    Journal& journal() { return journal_; }
    ContentStore& content() { return content_; }

    // Runs f(GameState&) under the server's lock, so a test can read or change accounts and the clock.
    template <class F>
    auto withState(F&& f) {
        std::lock_guard lock(stateMutex_);
        return f(state_);
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    // The journal entry of a request as it arrives: command, try, header and record.
    JournalEntry arrival(const httplib::Request& req);
    // The reply before any fault spoils it: the scenario's fixed one, a content file, or the command's.
    Reply answer(const JournalEntry& entry, const std::optional<ScenarioRule>& rule);
    int nextTry(const std::string& command, int clientPort);
    // Waits up to `ms` (bounded by Fault::kMaxDelay) or until the server stops.
    void waitDelay(std::chrono::milliseconds ms);

    ServerOptions options_;
    std::unique_ptr<Certificates> certificates_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    int port_ = 0;
    std::chrono::steady_clock::time_point started_;

    Scenario scenario_;
    Journal journal_;
    ContentStore content_;

    std::mutex stateMutex_;
    GameState state_;

    std::mutex triesMutex_;
    std::condition_variable triesChanged_;
    std::map<std::string, int> tries_;
    std::map<std::pair<std::string, int>, int> openTries_;  // tries not answered yet, to their client ports

    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace testserver
