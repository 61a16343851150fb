#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/MessageFactory.h"
#include "testserver/Branches.h"

namespace testserver {

// What the wire shows instead of the normal reply.
struct Fault {
    enum class Kind { Status, Delay, EmptyBody, Truncated, Garbage, Drop };

    Kind kind = Kind::Status;
    int status = 200;
    std::chrono::milliseconds delay{0};

    // HTTP status (404, 810, 811, 823, 824, 500, ...) with an empty body.
    static Fault httpStatus(int code) { return {Kind::Status, code, {}}; }
    // The normal reply, sent after the server thread waited this long (capped at kMaxDelay).
    static Fault delayed(std::chrono::milliseconds ms) { return {Kind::Delay, 200, ms}; }
    // Status 200 and no body.
    static Fault emptyBody() { return {Kind::EmptyBody, 200, {}}; }
    // Status 200 and the first half of the normal reply.
    static Fault truncated() { return {Kind::Truncated, 200, {}}; }
    // Status 200 and bytes that are no record.
    static Fault garbage() { return {Kind::Garbage, 200, {}}; }
    // The connection is cut where the reply should be: the client reads nothing at all (over TLS the
    // reply's headers still go out before the cut).
    static Fault dropped() { return {Kind::Drop, 200, {}}; }

    static constexpr std::chrono::milliseconds kMaxDelay{10000};
};

// The next bonus round a spin starts, as the bonus game will read it: taken verbatim, however odd.
struct FixedBonus {
    std::int32_t toWin = 0;
    std::int32_t times = 1;
    std::vector<std::vector<std::int32_t>> script;
    bool unconfirmed = false;  // its "bonus/click" is answered with succeed false (and the round closed)
};

// A branch a spin must reach, in the venue it was asked for.
struct ForcedBranch {
    Forced kind = Forced::Lose;
    int venue = 0;
    int chainLength = 0;  // NinjaChain: the results of the chain, 1-3
};

// How a reply is spoilt for the client's reliability tests. The reply is the server's own, built and
// paid as usual; only what goes on the wire is damaged.
enum class Damage {
    MissingColumn,        // spin: the last reel's column left out
    ShortColumn,          // spin: reel 0's column one entry short
    ForeignSymbol,        // spin: a cell holding a symbol the venue does not have
    LineOutOfTable,       // spin: a line entry whose number is not below the venue's lines
    JackpotWithoutLines,  // spin: a jackpot win (the venue's pool, not paid) with an empty lineWinInfo
    EmptyChain,           // "game/ninja": a responseList without results
    ZeroBet,              // "login": a bet value of 0
    NegativeBet,          // "login": a negative bet value
    OneRoom,              // "champ/select": only the first room, with two prize shares
    NoRooms,              // "champ/select": no room at all
    NoAwardRank,          // "champ/enter", "champ/info": a room without prize ranks
    ZeroMinutes,          // "champ/enter", "champ/info": a round of 0 minutes
};

std::string_view damageName(Damage kind);

// One rule: tries first..last (counting from 1; last 0 = every later try) of one command.
struct ScenarioRule {
    std::string command;
    int first = 1;
    int last = 0;
    std::optional<Fault> fault;
    std::optional<std::string> reply;    // fixed reply bytes, sent as they are
    std::optional<Grid> grid;            // the reels a spin shows, paid as usual
    std::optional<ForcedBranch> forced;  // a branch the reels must reach
    std::optional<Damage> damage;        // how the reply is spoilt
    bool held = false;                   // the answer waits for Scenario::release

    bool covers(const std::string& cmd, int tryNumber) const {
        return cmd == command && tryNumber >= first && (last == 0 || tryNumber <= last);
    }
};

// The fields of the version reply a test may set. Unset lists take the server's own values: the
// server's root as the one game root and its content packages with the server as their mirror.
struct VersionOptions {
    int status = 1;
    std::string appVersion = "1.0.0";
    bool forceUpdate = false;
    bool hasUpdate = false;
    std::optional<std::vector<std::string>> entrys;
    std::vector<std::string> downloads{"https://play.example.invalid/lumenvale"};
    // Requests whose header carries an older app version (major << 16 | minor << 8 | patch) get 810.
    std::int32_t minimumAppVersion = 0;
    // Per package name, the mirror list to offer instead of the server's own address.
    std::map<std::string, std::vector<std::string>> mirrors;
};

// Per command and per try, what the server answers instead of its normal reply. For each aspect the
// earliest rule that covers a try and sets it wins. Thread-safe: tests change it while the server runs.
class Scenario {
public:
    // A fault on one try, or on every try from `first` when `always` is set.
    void fail(const std::string& command, int tryNumber, Fault fault, bool always = false);
    void failAlways(const std::string& command, Fault fault) { fail(command, 1, fault, true); }
    // Fixed reply bytes on one try (0 = every try).
    void replyBytes(const std::string& command, int tryNumber, std::string bytes);
    // A fixed reply record on one try (0 = every try), encoded with the compact protocol.
    template <class T>
    void reply(const std::string& command, int tryNumber, const T& record) {
        std::vector<std::uint8_t> bytes;
        MessageFactory::encode(record, bytes, 0);
        replyBytes(command, tryNumber, std::string(bytes.begin(), bytes.end()));
    }
    // The reels of one spin try (0 = every try) of "game/spin", "game/ninja" or "champ/spin".
    void reels(const std::string& command, int tryNumber, Grid grid);
    // A branch for one spin try (0 = every try) of the command in the venue; a spin of that try in
    // another venue is the server's own. For the cascading venue it shapes the chain's first result.
    // Refused (false, nothing changes) when the command does not spin the venue, the venue cannot
    // have the branch, or a chain length is given for another branch or outside 1-3.
    [[nodiscard]] bool force(const std::string& command, int tryNumber, int venue, Forced kind, int chainLength = 0);
    // Spoils one try's reply (0 = every try). Refused when the damage is not one of the command's:
    // the spin damages for the three spin commands, the empty chain for "game/ninja", the bet values
    // for "login". A chain's damage lands on its first result.
    [[nodiscard]] bool damage(const std::string& command, int tryNumber, Damage kind);
    // Holds the answer to one try (0 = every try) until release() lets the command go, at most
    // Fault::kMaxDelay; the answer then goes out as the other rules say. Unlike a delay, the test
    // decides when it ends.
    void hold(const std::string& command, int tryNumber);
    // Lets the held tries of the command go, those waiting now and those still to come.
    void release(const std::string& command);
    // On a server thread: waits while the try is held, at most `limit`, or until `stopped` says so
    // after a wake(). True when it was let go.
    bool waitWhileHeld(const std::string& command, int tryNumber, std::chrono::milliseconds limit,
                       const std::function<bool()>& stopped);
    // Makes the waiting tries look at `stopped` again.
    void wake();

    // The round the next bonus-winning spin starts (in any venue) takes these values instead of the
    // venue's script maker; one round only.
    void nextBonus(FixedBonus bonus);
    // The fixed round, once: empty when none is waiting.
    std::optional<FixedBonus> takeNextBonus();

    void setVersion(VersionOptions options);
    VersionOptions version() const;

    // The rules covering this try, merged; null when none does.
    std::optional<ScenarioRule> ruleFor(const std::string& command, int tryNumber) const;
    void clear();

private:
    void add(ScenarioRule rule);
    bool heldLocked(const std::string& command, int tryNumber) const;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<ScenarioRule> rules_;
    VersionOptions version_;
    std::optional<FixedBonus> nextBonus_;
};

}  // namespace testserver
