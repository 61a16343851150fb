// The package downloader against a TLS mirror that redirects: a download that began on https must not
// be led to plain http, where anyone on the way could swap the package.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/network/Downloader.h"
#include "platform/testing/EngineDriver.h"
#include "testserver/Certificates.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::Downloader;

// Runs a server on its own thread until the fixture ends.
class Running {
public:
    // Binding happens here, before the thread starts, so the port is known as soon as the
    // constructor returns. The wait for the listening loop matters because httplib's `stop` does
    // nothing on a server that is not running yet, and the join in the destructor would then hang.
    // A failed bind starts no thread, and `ok` reports it.
    explicit Running(httplib::Server& server) : server_(server) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (port_ > 0 && !server_.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    }
    ~Running() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool ok() const { return port_ > 0 && server_.is_running(); }
    int port() const { return port_; }

private:
    // Borrowed: the server has to outlive this object, whose thread runs inside it.
    httplib::Server& server_;
    int port_ = 0;
    std::thread thread_;
};

class ThreadedDownloaderHttpsTest : public ::testing::Test {
protected:
    ThreadedDownloaderHttpsTest()
        : secure(certificates.certFile().c_str(), certificates.keyFile().c_str()) {
        // Both servers answer the package and redirect to the other one's.
        for (httplib::Server* server : {static_cast<httplib::Server*>(&secure), &plain}) {
            // Taken per pass and captured by value, so each server's handler keeps its own counter
            // after the loop ends.
            std::atomic<int>* hits = server == &plain ? &plainHits : &secureHits;
            server->Get("/package.zip", [this, hits](const httplib::Request&, httplib::Response& res) {
                ++*hits;
                res.set_content(body, "application/zip");
            });
            // The target is built when a request comes in, since neither port exists until `SetUp`
            // has started the servers.
            server->Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(secureUrl("/package.zip"));
            });
            server->Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
                res.set_redirect(plainUrl("/package.zip"));
            });
        }
    }

    void SetUp() override {
        ASSERT_TRUE(certificates.ok());
        ASSERT_TRUE(secure.is_valid());
        secureRun.emplace(secure);
        plainRun.emplace(plain);
        ASSERT_TRUE(secureRun->ok());
        ASSERT_TRUE(plainRun->ok());
        engine::testing::resetEngine();
    }
    // Also runs when an assertion in `SetUp` failed; resetting an optional that was never filled
    // does nothing.
    void TearDown() override {
        secureRun.reset();
        plainRun.reset();
        engine::testing::resetEngine();
    }

    // Valid only between `SetUp` and `TearDown`, while `secureRun` holds a value.
    std::string secureUrl(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(secureRun->port()) + path;
    }
    std::string plainUrl(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(plainRun->port()) + path;
    }

    const std::string body = std::string(64 * 1024, 'z');
    // Declared ahead of `secure`, whose constructor reads the certificate and key files.
    testserver::Certificates certificates;
    httplib::SSLServer secure;
    httplib::Server plain;
    std::atomic<int> secureHits{0};
    std::atomic<int> plainHits{0};
    // Declared after the servers and counters, so a thread still running is joined before anything
    // its handlers touch is destroyed.
    std::optional<Running> secureRun, plainRun;
    lvtest::ScratchFolder folder;
};

TEST_F(ThreadedDownloaderHttpsTest, ADownloadThatBeganOnHttpsFollowsRedirectsToHttpsOnly) {
    struct Case {
        const char* what;
        std::string url;
        bool delivered;
    };
    const Case cases[] = {
        {"https to https", secureUrl("/to-https"), true},
        {"https to http", secureUrl("/to-http"), false},
        {"http to https", plainUrl("/to-https"), true},
    };
    Downloader::Options options;
    options.caFile = certificates.caFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both servers send the same body, so the file's content cannot tell which one delivered
        // it; this count can. Only `/package.zip` raises it, so the third case may begin on the
        // plain server and still end at 0.
        plainHits = 0;
        const std::string target = folder / "pack.zip";
        // The first case leaves a complete file here, which would fail the second case's check
        // that nothing was written.
        std::filesystem::remove(target);
        Downloader downloader(options);
        std::optional<Downloader::Error> error;
        int code = 0;
        bool done = false;
        downloader.onFileTaskSuccess = [&](const Downloader::Task&) { done = true; };
        downloader.onTaskError = [&](const Downloader::Task&, Downloader::Error e, int result, const std::string&) {
            error = e;
            code = result;
            done = true;
        };
        downloader.createDownloadFileTask(c.url, target);
        ASSERT_TRUE(engine::testing::stepUntil([&] { return done; }));

        if (c.delivered) {
            EXPECT_FALSE(error.has_value());
            EXPECT_EQ(lvtest::ScratchFolder::read(target), body);
        } else {
            // Fatal, because the next line dereferences the optional.
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(*error, Downloader::Error::Transfer);
            // libcurl's result when a redirect leads to a protocol the transfer does not allow,
            // which tells this refusal from a failed connection or a bad certificate.
            EXPECT_EQ(code, CURLE_UNSUPPORTED_PROTOCOL);
            EXPECT_FALSE(std::filesystem::exists(target));
        }
        // The plain server is never asked for the package.
        EXPECT_EQ(plainHits.load(), 0);
    }
}

}  // namespace
