#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testserver/SpinEngine.h"

namespace testserver {

// The server's own economy: bet tables, start balances, rewards. Values the client does not fix.
struct Economy {
    static const std::vector<std::int32_t>& betValues();
    static const std::vector<std::int32_t>& betUnlockLevels();
    // Bets per line of the two tournament venues, bet ids 0-3.
    static std::int32_t championBet(int venue, int betId);
    // The highest bet id open at a level.
    static int maxBetId(int level);
    // Total experience at which `level` ends (the client's old curve).
    static double nextLevelExperience(int level);
    // Level at which an ordinary venue opens.
    static int unlockLevel(int venue);

    static constexpr double kStartGold = 500000;
    static constexpr double kStartDiamond = 50;
    static constexpr double kJackpotOrigin = 1000000;
    static constexpr std::int64_t kTimeBonusPeriodMs = 10 * 60 * 1000;
    static constexpr std::int64_t kChampDurationMs = 30 * 60 * 1000;
    static constexpr int kMissionNodes = 5;
    static constexpr int kStarsPerNode = 3;
};

struct FreeSpins {
    int left = 0;
    int total = 0;
    double totalWin = 0;
    std::int32_t betPerLine = 0;
};

struct PendingBonus {
    int venue = 0;
    std::int32_t toWin = 0;
    std::int32_t times = 1;
    std::vector<std::vector<std::int32_t>> script;
    bool unconfirmed = false;  // the round's end is not confirmed: nothing is paid
    // The card table's double-up: the spin's win it replaces, the win so far and the guesses made.
    double spinWin = 0;
    double cardWin = 0;
    int guesses = 0;
};

struct MissionTaskState {
    int sceneID = -1;  // -1: any venue
    int total = 0;
    int count = 0;
    bool completed() const { return count >= total; }
};

struct MissionStarState {
    std::vector<MissionTaskState> tasks;
    int gold = 0;
    int diamond = 0;
    int exp = 0;
    bool taken = false;  // its reward collected
    bool completed() const;
};

struct MissionNodeState {
    int id = 0;
    std::vector<MissionStarState> stars;
    bool taken = false;       // every star collected
    bool completed() const;   // the same, read from the stars
    int currentStar() const;  // the first star not yet collected (the star count when all are)
};

struct Mail {
    int id = 0;
    int key = 0;
    std::string message;
    int gold = 0;
    int diamond = 0;
    std::int64_t date = 0;
};

// The account's play in one round of a room.
struct ChampEntry {
    double score = 0;
    bool prizeTaken = false;
};

// One player's account as the server keeps it.
struct Account {
    explicit Account(std::uint64_t seed) : rng(seed) {}

    std::int64_t uid = 0;
    std::string uuid;
    std::string token;  // the session token of the latest login
    std::string country;
    std::string language;
    int level = 1;
    double experience = 0;
    double gold = Economy::kStartGold;
    double diamond = Economy::kStartDiamond;
    int vipLevel = 0;
    int vipPoints = 0;
    int logons = 0;
    bool bound = false;
    bool sharedToday = false;
    int onlineBonusLeft = 5;
    int videoBonusLeft = 3;
    bool playedFirstSlotMachine = false;
    std::map<int, int> slotMachinePlays;
    std::int64_t timeBonusAt = 0;  // server time at which the time bonus is ready
    int timeBonusIndex = 0;
    std::map<std::string, std::int32_t> pendingConfirm;  // "logon_bonus", "time_bonus", "scratch_card"
    std::map<int, FreeSpins> freeSpins;                  // by venue
    std::optional<PendingBonus> bonus;
    int currentNode = 0;
    bool missionsCompleted = false;
    std::vector<MissionNodeState> nodes;
    std::vector<Mail> mails;
    std::set<std::string> purchases;
    std::set<std::string> codes;
    std::map<int, std::map<int, ChampEntry>> champ;  // by room (venue 1000, 1001), then round serial
    SpinEngine rng;
};

// All accounts, the server clock and the shared pools. Not thread-safe: the server runs one command
// at a time against it.
class GameState {
public:
    // New accounts start at `startLevel` (1 unless a test or the app asks for another).
    explicit GameState(std::uint64_t seed, int startLevel = 1);

    // Finds the account of a device, or opens a new one (a new device or an empty uuid).
    Account& logIn(const std::string& uuid);
    Account* find(std::int64_t uid);

    // Server time in milliseconds: a fixed start that only tests move, so replies stay deterministic.
    std::int64_t now() const { return now_; }
    void advance(std::int64_t ms) { now_ += ms; }
    static constexpr std::int64_t kEpochMs = 1800000000000;

    double jackpotPool(int venue) const;
    void addToPool(int venue, double amount);
    void resetPool(int venue);

    // The tournament running now in a room: its serial id and its start.
    int champSerial(int room) const;
    std::int64_t champStart(int room) const;
    double champPool(int room) const;
    // Any round of a room by its serial: its start, and its pool as it stood when it ended (the
    // running round's pool as it stands now).
    std::int64_t champStartOf(int room, int serial) const;
    double champPoolOf(int room, int serial) const;

private:
    std::uint64_t seed_;
    int startLevel_ = 1;
    std::int64_t now_ = kEpochMs;
    std::int64_t nextUid_ = 10001;
    std::map<std::int64_t, std::unique_ptr<Account>> accounts_;
    std::map<std::string, std::int64_t> byUuid_;
    std::map<int, double> poolGrowth_;
};

}  // namespace testserver
