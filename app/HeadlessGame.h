#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One run of the headless game: the local test server in this process (unless a server root is
// given), the game launched against it, what the player sees printed as it changes, until the world
// map shows and the road, if any, has been played, the game ends or the time limit passes.
struct HeadlessOptions {
    std::string writable = "lumenvale-data";
    // The version-check root of a server to play against; empty: the embedded local test server.
    std::string server;
    // Frames as fast as possible, none while a request or download is in flight, so that the network
    // takes no time of the game's clock.
    bool fast = false;
    // The start-up's limit: real seconds, and with `fast` also seconds of the game's clock.
    double maxSeconds = 60.0;
    std::string screenshots;
    // Products bought at the store before the launch and not yet credited by the game.
    std::vector<std::string> pendingPurchases;
    // The embedded server's seed, and with `fast` the game's own random draws'.
    std::uint64_t seed = 1;
    // The embedded server answers every request this much later.
    std::chrono::milliseconds replyDelay{0};
    // The level at which the embedded server opens new accounts.
    int startLevel = 1;
    // The road script played once the world map shows (see RoadScript); empty: the run ends there.
    std::string road;
};

class HeadlessGame {
public:
    enum Exit { WORLD_MAP = 0, TIME_LIMIT = 1, USAGE = 2, GAME_ENDED = 3, LAUNCH_FAILED = 4, ROAD_FAILED = 5 };

    // Runs the game and returns its exit status. Lines go to `out`, each with the game's clock.
    static int run(const HeadlessOptions& options, std::FILE* out);
};
