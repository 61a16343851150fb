// Launch to the world map with --fast against the local test server, against the plain libcurl round
// trips of the same requests (version, probe, login, purchase upload). Each iteration times one of each
// in turn, so a busy machine slows both alike; the figures and their ratio are printed at the end, for
// two devices:
//   returning  the device of the previous launch, with a purchase left pending since: the usual launch;
//   first      a device that has never run the game: the launch also makes the device's folders, log
//              files, identity and certificate copy;
// and two networks:
//   loopback   replies at once: the ratio mostly weighs the game's own start-up work; target: the road
//              takes at most twice its requests' own time;
//   phone      every reply 25 ms late, as a phone on Wi-Fi sees it; target: at most 1.1 times.
//
//   cmake --preset release && cmake --build --preset release --target bench_startup
//   build/release/bench/bench_startup
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/HeadlessStore.h"
#include "core/data/LocalData.h"
#include "testserver/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Totals {
    double seconds = 0;
    long runs = 0;
    double mean() const { return runs > 0 ? seconds / static_cast<double>(runs) : 0; }
};

enum Device { RETURNING, FIRST_LAUNCH };
enum Network { LOOPBACK, PHONE };

// What a phone on Wi-Fi waits for each reply.
constexpr std::chrono::milliseconds kPhoneReplyDelay{25};

struct Figures {
    Totals road;
    Totals requests;
};
Figures figures[2][2];  // by network, then device

testserver::ServerOptions serverOptions(Network network) {
    testserver::ServerOptions options;
    if (network == PHONE) options.replyDelay = kPhoneReplyDelay;
    return options;
}

// One server per network.
testserver::TestServer& server(Network network) {
    static testserver::TestServer servers[] = {testserver::TestServer(serverOptions(LOOPBACK)),
                                               testserver::TestServer(serverOptions(PHONE))};
    return servers[network];
}

std::string scratch() {
    static const std::string folder = (std::filesystem::temp_directory_path() / "lv-bench-startup").string();
    return folder;
}

// Empties the device folder: a device that has never run the game. Its host keeps no uuid either:
// the one the last launch in this process handed over would let the launch skip making its own.
void wipeDevice() {
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
    std::filesystem::create_directories(scratch(), ec);
    LocalData::initUuid.clear();
}

// A purchase the game has not seen yet, waiting in the device's store.
void buyBeforeLaunch() { HeadlessStore(scratch() + "/store.txt").buy("coins_1"); }

// The transcript goes nowhere; the moment its "world map shown" line arrives is kept. What the app
// does after that (closing connections, freeing the engine) is not part of the road.
class WorldMapClock {
public:
    WorldMapClock() : file_(fopencookie(this, "w", cookie_io_functions_t{nullptr, &WorldMapClock::write, nullptr, nullptr})) {}
    ~WorldMapClock() {
        if (file_ != nullptr) std::fclose(file_);
    }
    WorldMapClock(const WorldMapClock&) = delete;
    WorldMapClock& operator=(const WorldMapClock&) = delete;

    std::FILE* file() const { return file_; }
    const std::optional<Clock::time_point>& shownAt() const { return shownAt_; }

private:
    static ssize_t write(void* self, const char* data, size_t size) {
        auto* clock = static_cast<WorldMapClock*>(self);
        if (!clock->shownAt_ && std::string_view(data, size).find("world map shown") != std::string_view::npos) {
            clock->shownAt_ = Clock::now();
        }
        return static_cast<ssize_t>(size);
    }

    std::FILE* file_;
    std::optional<Clock::time_point> shownAt_;
};

// One launch of the prepared device: the seconds from launch to the world map, or nothing when it did
// not show.
std::optional<double> launch(testserver::TestServer& server) {
    HeadlessOptions options;
    options.writable = scratch();
    options.server = server.root();
    options.fast = true;
    options.maxSeconds = 30;
    WorldMapClock worldMap;
    const auto start = Clock::now();
    const int status = HeadlessGame::run(options, worldMap.file());
    if (status != HeadlessGame::WORLD_MAP || !worldMap.shownAt()) return std::nullopt;
    return std::chrono::duration<double>(*worldMap.shownAt() - start).count();
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct Request {
    std::string command;
    std::string method;
    std::string body;
};

// The requests of the last road as the server saw them.
std::vector<Request> lastRoadRequests(testserver::TestServer& server) {
    std::vector<Request> requests;
    for (const char* command : {"version", "hello", "login", "iap"}) {
        auto entry = server.journal().last(command);
        if (entry) requests.push_back({entry->command, entry->method, entry->body});
    }
    return requests;
}

bool send(testserver::TestServer& server, const Request& r) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    const std::string url = server.root() + r.command;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (r.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_RoadAgainstItsRequests(benchmark::State& state) {
    const auto device = static_cast<Device>(state.range(0));
    const auto network = static_cast<Network>(state.range(1));
    testserver::TestServer& to = server(network);
    if (!to.start()) {
        state.SkipWithError("the local test server did not start");
        return;
    }
    Figures& out = figures[network][device];
    // A first road, untimed: it leaves a returning device behind and shows the requests to copy.
    wipeDevice();
    buyBeforeLaunch();
    const std::vector<Request> requests = launch(to).has_value() ? lastRoadRequests(to) : std::vector<Request>();
    if (requests.size() < 4) {
        state.SkipWithError("no road to copy the requests from");
        return;
    }
    for (auto _ : state) {
        auto start = Clock::now();
        for (const Request& r : requests) {
            if (!send(to, r)) {
                state.SkipWithError("a plain request failed");
                return;
            }
        }
        out.requests.seconds += secondsSince(start);
        ++out.requests.runs;

        state.PauseTiming();
        if (device == FIRST_LAUNCH) wipeDevice();
        buyBeforeLaunch();
        state.ResumeTiming();
        const std::optional<double> road = launch(to);
        if (!road) {
            state.SkipWithError("the road did not reach the world map");
            return;
        }
        out.road.seconds += *road;
        ++out.road.runs;
    }
}

void printFigures(const char* launch, const Figures& f, const char* target) {
    if (f.road.runs == 0) return;  // not run (filtered out, or it failed)
    const double road = f.road.mean() * 1000;
    const double requests = f.requests.mean() * 1000;
    std::printf("%s: road to the world map %.2f ms; its requests alone %.2f ms; ratio %.2f (target at most %s)\n",
                launch, road, requests, requests > 0 ? road / requests : 0.0, target);
}

}  // namespace

BENCHMARK(BM_RoadAgainstItsRequests)
    ->ArgNames({"first_launch", "phone"})
    ->Args({RETURNING, LOOPBACK})
    ->Args({FIRST_LAUNCH, LOOPBACK})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(3);
// A phone's road takes a tenth of a second or more: fewer iterations give as steady a figure.
BENCHMARK(BM_RoadAgainstItsRequests)
    ->ArgNames({"first_launch", "phone"})
    ->Args({RETURNING, PHONE})
    ->Args({FIRST_LAUNCH, PHONE})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3);

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFigures("returning device", figures[LOOPBACK][RETURNING], "2");
    printFigures("first launch", figures[LOOPBACK][FIRST_LAUNCH], "2");
    printFigures("returning device, phone network", figures[PHONE][RETURNING], "1.1");
    printFigures("first launch, phone network", figures[PHONE][FIRST_LAUNCH], "1.1");
    for (Network network : {LOOPBACK, PHONE}) server(network).stop();
    curl_global_cleanup();
    return 0;
}
