// lumenvale-testserver: the local game server as a program, for manual runs and the headless app.
//
//   lumenvale-testserver --port N [--https] [--seed S] [--content DIR] [--seconds N] [--reply-delay MS]
//
// Prints its root ("http://127.0.0.1:N/") on the first line of standard output, in HTTPS mode the
// authority file to trust on the second ("ca: PATH"), and serves until SIGINT or SIGTERM, or for
// --seconds (at most a day in any case). --reply-delay answers every request that many milliseconds
// late, as a phone's network would (at most ten seconds).

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "testserver/TestServer.h"

namespace {

constexpr long kLongestRunSeconds = 24L * 3600;

struct Arguments {
    testserver::ServerOptions server;
    long seconds = kLongestRunSeconds;
};

void usage() {
    std::fprintf(stderr, "usage: lumenvale-testserver --port N [--https] [--seed S] [--content DIR] [--seconds N] "
                 "[--reply-delay MS]\n");
}

std::optional<long long> number(const char* text) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0) return std::nullopt;
    return value;
}

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--https") {
            args.server.https = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        if (flag == "--content") {
            args.server.contentDir = value;
            continue;
        }
        auto n = number(value);
        if (!n) return std::nullopt;
        if (flag == "--port" && *n <= 65535) {
            args.server.port = static_cast<int>(*n);
        } else if (flag == "--seed") {
            args.server.seed = static_cast<std::uint64_t>(*n);
        } else if (flag == "--seconds" && *n > 0) {
            args.seconds = std::min<long>(static_cast<long>(*n), kLongestRunSeconds);
        } else if (flag == "--reply-delay" && *n <= testserver::Fault::kMaxDelay.count()) {
            args.server.replyDelay = std::chrono::milliseconds(*n);
        } else {
            return std::nullopt;
        }
    }
    return args;
}

// Waits for SIGINT or SIGTERM, at most `seconds`; another signal that interrupts the wait only
// restarts it for the time that is left.
void waitForStop(const sigset_t& signals, long seconds) {
    const std::time_t end = std::time(nullptr) + seconds;
    for (int tries = 0; tries < 1000; ++tries) {
        const std::time_t left = end - std::time(nullptr);
        if (left <= 0) return;
        timespec limit{left, 0};
        if (sigtimedwait(&signals, nullptr, &limit) >= 0 || errno != EINTR) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parse(argc, argv);
    if (!args) {
        usage();
        return 2;
    }
    // Blocked before the server's threads start, so they inherit the mask and the signal comes here.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    testserver::TestServer server(args->server);
    if (!server.start()) return 1;
    std::printf("%s\n", server.root().c_str());
    if (args->server.https) std::printf("ca: %s\n", server.caFile().c_str());
    std::fflush(stdout);
    waitForStop(signals, args->seconds);
    server.stop();
    return 0;
}
