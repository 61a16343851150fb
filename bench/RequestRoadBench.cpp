// Sequential requests to the local test server on one connection: the whole request road (framing,
// queue, worker thread, libcurl, hand-back to the engine thread, decoding, callback) against a plain
// libcurl loop posting the same body. Both make a fresh libcurl handle per request. The two loops run
// in turn in blocks of sequential requests, each timed on its own, so a busy machine slows both alike.
//
//   cmake --preset release -B build/release && cmake --build build/release --target bench_request_road
//   build/release/bench/bench_request_road
#include "net/Connection.h"
#include "net/IHandler.h"
#include "net/Protocol.h"
#include "net/dao/lumenvale_types.h"
#include "platform/director/Director.h"
#include "testserver/TestServer.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using Clock = std::chrono::steady_clock;

const char* const kCommand = "login";

// "login" as the game frames and reads it.
class BenchLoginHandler : public net::IHandler {
public:
    explicit BenchLoginHandler(net::Connection* connection) : IHandler(kCommand, connection) {}

    void onRequest(const Request& p) override {
        dao::LogonRequest request;
        request.__set_uuid("bench-uuid");
        writeBody(p, request);
    }

    void onMessage(const Request& p) override {
        dao::LogonResponse reply;
        if (decodeReply(p, reply)) {
            p->notice_listener(0, &reply);
        }
    }
};

std::vector<std::uint8_t> loginBody() {
    auto p = boost::make_shared<net::Protocol>(nullptr, nullptr);
    BenchLoginHandler handler(nullptr);
    handler.onRequest(p);
    return p->requestBytes;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

bool plainRequest(const std::string& url, const std::vector<std::uint8_t>& body) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

// One request along the road; the engine steps as fast as it can until the reply is delivered.
bool roadRequest(net::Connection& connection, int& answered) {
    const int before = answered;
    auto handler = boost::make_shared<BenchLoginHandler>(&connection);
    auto p = boost::make_shared<net::Protocol>([&answered](int, void*) { ++answered; }, nullptr);
    handler->doSend(p, false);
    auto* director = engine::Director::getInstance();
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (answered == before && Clock::now() < limit) {
        director->mainLoop();
        // Frames follow each other without pause; the yield only lets the worker and the server
        // have the core when they need it. A thread that spins without yielding slows the other
        // threads' transfers by a tenth or more on a virtual machine.
        std::this_thread::yield();
    }
    return answered != before;
}

struct Figures {
    double plainPerSecond = 0;
    double roadPerSecond = 0;
};
Figures g_last;

void BM_RequestRoadAgainstPlainCurl(benchmark::State& state) {
    testserver::TestServer server;
    if (!server.start()) {
        state.SkipWithError("the test server did not start");
        return;
    }
    const std::string url = server.root() + kCommand;
    const std::vector<std::uint8_t> body = loginBody();
    auto connection = boost::make_shared<net::Connection>("bench connection", nullptr, 1);
    connection->connect(server.root());
    constexpr int kBlock = 100;
    Clock::duration plainTime{};
    Clock::duration roadTime{};
    int answered = 0;
    for (auto _ : state) {
        // One iteration: a block of plain requests, then a block along the road.
        bool ok = true;
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock && ok; ++i) {
            ok = plainRequest(url, body);
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock && ok; ++i) {
            ok = roadRequest(*connection, answered);
        }
        const auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("a request failed or got no reply within 10 s");
            break;
        }
        plainTime += t1 - t0;
        roadTime += t2 - t1;
    }
    connection->close();
    const double n = static_cast<double>(state.iterations()) * kBlock;
    g_last.plainPerSecond = n / std::chrono::duration<double>(plainTime).count();
    g_last.roadPerSecond = n / std::chrono::duration<double>(roadTime).count();
    state.counters["plain_per_s"] = g_last.plainPerSecond;
    state.counters["road_per_s"] = g_last.roadPerSecond;
    state.counters["ratio"] = g_last.roadPerSecond / g_last.plainPerSecond;
}
BENCHMARK(BM_RequestRoadAgainstPlainCurl)->Unit(benchmark::kMillisecond)->MinTime(6.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_ALL);
    engine::Director::getInstance()->startAnimation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_last.plainPerSecond > 0 && g_last.roadPerSecond > 0) {
        std::printf("plain libcurl loop: %.0f requests/s\nrequest road:       %.0f requests/s\n"
                    "ratio: %.3f (target at least 0.9)\n",
                    g_last.plainPerSecond, g_last.roadPerSecond, g_last.roadPerSecond / g_last.plainPerSecond);
    }
    benchmark::Shutdown();
    return 0;
}
