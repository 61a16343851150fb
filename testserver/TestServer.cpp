#include "testserver/TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "testserver/Commands.h"

namespace testserver {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::string_view kContentPrefix = "content/";
constexpr auto kStartLimit = std::chrono::seconds(5);

// Bytes no record decodes from: every field header names a wire type the protocol lacks.
const std::string kGarbage(16, '\xff');

// The command text after the root. The root ends in "/", so a command that itself begins with "/"
// arrives with a doubled slash; only the root's own slash is taken off.
std::string commandOf(const std::string& path) { return path.empty() || path[0] != '/' ? path : path.substr(1); }

std::string faultText(const Fault& f) {
    switch (f.kind) {
        case Fault::Kind::Status:
            return "status " + std::to_string(f.status);
        case Fault::Kind::Delay:
            return "delay " + std::to_string(f.delay.count()) + "ms";
        case Fault::Kind::EmptyBody:
            return "empty body";
        case Fault::Kind::Truncated:
            return "truncated";
        case Fault::Kind::Garbage:
            return "garbage";
        case Fault::Kind::Drop:
            return "drop";
    }
    return {};
}

// The reply put on the wire as a fault wants it; status and body of the normal reply otherwise.
void applyReply(const Reply& reply, const std::optional<Fault>& fault, httplib::Response& res) {
    res.status = reply.status;
    std::string body = reply.body;
    if (fault) {
        switch (fault->kind) {
            case Fault::Kind::Status:
                res.status = fault->status;
                body.clear();
                break;
            case Fault::Kind::EmptyBody:
                res.status = 200;
                body.clear();
                break;
            case Fault::Kind::Truncated:
                res.status = 200;
                body.resize(body.size() / 2);
                break;
            case Fault::Kind::Garbage:
                res.status = 200;
                body = kGarbage;
                break;
            case Fault::Kind::Drop:
                // Where the connection could not be cut (TLS), the headers promise a body and the
                // provider fails before a byte of it, which closes the connection.
                res.status = 200;
                res.set_content_provider(reply.body.size() + 1, reply.contentType,
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            case Fault::Kind::Delay:
                break;
        }
    }
    res.set_content(body, reply.contentType);
}

int portOf(const sockaddr_in& addr) { return ntohs(addr.sin_port); }

// The accepted connection from the given client port, or -1 when none is open in this process.
int findConnection(int serverPort, int clientPort) {
    std::error_code ec;
    int visited = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        if (++visited > 65536) break;
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof(local), peerLen = sizeof(peer);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || local.sin_family != AF_INET ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) {
            continue;
        }
        if (portOf(local) == serverPort && portOf(peer) == clientPort) return fd;
    }
    return -1;
}

// Cuts the accepted connection from the given client port before anything is written to it: the
// server's side is shut down, so the client reads the end of the stream where the reply should be.
// False when no such connection is open in this process.
bool cutConnection(int serverPort, int clientPort) {
    const int fd = findConnection(serverPort, clientPort);
    return fd >= 0 && ::shutdown(fd, SHUT_RDWR) == 0;
}

// False once the client closed its end: the end of the stream waits to be read.
bool clientKeepsConnection(int serverPort, int clientPort) {
    const int fd = findConnection(serverPort, clientPort);
    if (fd < 0) return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
}

}  // namespace

TestServer::TestServer(ServerOptions options)
    : options_(std::move(options)), content_(options_.contentDir), state_(options_.seed) {}

TestServer::~TestServer() { stop(); }

bool TestServer::start() {
    if (running_) return true;
    if (options_.https) {
        certificates_ = std::make_unique<Certificates>();
        if (!certificates_->ok()) return false;
        auto ssl =
            std::make_unique<httplib::SSLServer>(certificates_->certFile().c_str(), certificates_->keyFile().c_str());
        if (!ssl->is_valid()) {
            std::fprintf(stderr, "test server: the TLS server did not take the run certificate\n");
            return false;
        }
        server_ = std::move(ssl);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(kHost);
    } else {
        port_ = server_->bind_to_port(kHost, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        std::fprintf(stderr, "test server: cannot bind %s:%d\n", kHost, options_.port);
        port_ = 0;
        return false;
    }
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = false;
    }
    started_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only takes effect once the accept loop runs, so wait for it (bounded).
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (!server_->is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    running_ = server_->is_running();
    if (!running_) std::fprintf(stderr, "test server: the accept loop did not start\n");
    return running_;
}

void TestServer::stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    scenario_.wake();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

std::string TestServer::root() const {
    return std::string(options_.https ? "https" : "http") + "://" + kHost + ":" + std::to_string(port_) + "/";
}

std::string TestServer::caFile() const { return certificates_ ? certificates_->caFile() : std::string(); }

int TestServer::nextTry(const std::string& command, int clientPort) {
    int tryNumber = 0;
    {
        std::lock_guard lock(triesMutex_);
        tryNumber = ++tries_[command];
        openTries_[std::make_pair(command, tryNumber)] = clientPort;
    }
    triesChanged_.notify_all();
    return tryNumber;
}

bool TestServer::waitForTry(const std::string& command, int tryNumber, std::chrono::milliseconds limit) {
    std::unique_lock lock(triesMutex_);
    return triesChanged_.wait_for(lock, limit, [&] {
        auto it = tries_.find(command);
        return it != tries_.end() && it->second >= tryNumber;
    });
}

bool TestServer::clientWaits(const std::string& command, int tryNumber) {
    int clientPort = -1;
    {
        std::lock_guard lock(triesMutex_);
        auto it = openTries_.find(std::make_pair(command, tryNumber));
        if (it == openTries_.end()) return false;
        clientPort = it->second;
    }
    return !options_.https && clientKeepsConnection(port_, clientPort);
}

void TestServer::waitDelay(std::chrono::milliseconds ms) {
    std::unique_lock lock(stopMutex_);
    stopSignal_.wait_for(lock, std::min(ms, Fault::kMaxDelay), [this] { return stopping_; });
}

JournalEntry TestServer::arrival(const httplib::Request& req) {
    JournalEntry entry;
    entry.command = commandOf(req.path);
    entry.method = req.method;
    entry.body = req.body;
    entry.tryNumber = nextTry(entry.command, req.remote_port);
    entry.at = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    if (const CommandRow* row = findCommand(entry.command)) {
        if (carriesHeader(row->form)) entry.header = RequestHeader::parse(req.body);
        entry.record = describeRecord(row->record, req.body);
    }
    return entry;
}

Reply TestServer::answer(const JournalEntry& entry, const std::optional<ScenarioRule>& rule) {
    if (rule && rule->reply) return Reply{200, *rule->reply};
    if (entry.command.rfind(kContentPrefix, 0) == 0) {
        auto bytes = content_.read(entry.command.substr(kContentPrefix.size()));
        return bytes ? Reply{200, *bytes, "application/zip"} : Reply{404, {}};
    }
    const CommandRow* row = findCommand(entry.command);
    if (row == nullptr) return Reply{404, {}};
    // Faults that replace the reply outright leave the state alone; the others run the command.
    const auto kind = rule && rule->fault ? rule->fault->kind : Fault::Kind::Delay;
    if (kind == Fault::Kind::Status || kind == Fault::Kind::EmptyBody || kind == Fault::Kind::Garbage) return {};
    Request request;
    request.command = entry.command;
    request.body = entry.body;
    request.header = entry.header;
    request.rule = rule;
    request.scenario = &scenario_;
    request.root = root();
    request.content = &content_;
    request.version = scenario_.version();
    std::lock_guard lock(stateMutex_);
    return dispatch(state_, *row, request);
}

void TestServer::handle(const httplib::Request& req, httplib::Response& res) {
    JournalEntry entry = arrival(req);
    const std::optional<ScenarioRule> rule = scenario_.ruleFor(entry.command, entry.tryNumber);
    const std::optional<Fault> fault = rule ? rule->fault : std::nullopt;
    if (rule && rule->held) {
        scenario_.waitWhileHeld(entry.command, entry.tryNumber, Fault::kMaxDelay, [this] {
            std::lock_guard lock(stopMutex_);
            return stopping_;
        });
    }
    auto delay = options_.replyDelay;
    if (fault && fault->kind == Fault::Kind::Delay) delay += fault->delay;
    if (delay > std::chrono::milliseconds::zero()) waitDelay(delay);
    const Reply reply = answer(entry, rule);
    const bool drop = fault && fault->kind == Fault::Kind::Drop;
    if (!drop || options_.https) applyReply(reply, fault, res);
    entry.status = drop ? 0 : res.status;
    entry.outcome = fault ? faultText(*fault) : (rule && rule->reply ? "fixed reply" : "reply");
    if (rule && rule->held) entry.outcome = "held, " + entry.outcome;
    // Journaled before anything reaches the client, so a test that saw the answer finds the entry.
    const auto key = std::make_pair(entry.command, entry.tryNumber);
    journal_.add(std::move(entry));
    if (drop && !options_.https && !cutConnection(port_, req.remote_port)) applyReply(reply, fault, res);
    std::lock_guard lock(triesMutex_);
    openTries_.erase(key);
}

}  // namespace testserver
