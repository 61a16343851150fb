/*
 * Builds accounts and works out, from one server clock, what bets, levels, jackpots and tournament
 * rounds stand at. A login looks a device up by its uuid or opens an account with missions, mails
 * and a spin generator of its own. Jackpot and tournament pools are not stored as totals: each is
 * a base plus the seconds since the epoch plus a growth kept per venue in one shared map.
 * Tournament rounds come from the clock alone, so moving it forward is what starts the next one.
 */
#include "testserver/GameState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace testserver {
namespace {

std::vector<MissionNodeState> makeMissions() {
    std::vector<MissionNodeState> nodes;
    for (int id = 0; id < Economy::kMissionNodes; ++id) {
        MissionNodeState node;
        node.id = id;
        for (int s = 0; s < Economy::kStarsPerNode; ++s) {
            MissionStarState star;
            // Spins in any venue, then spins in the node's venue; long enough that a road finishes a
            // star only when it asks the server to bring one near its end.
            star.tasks.push_back({s == 0 ? -1 : id, 50 + 25 * s, 0});
            // Rewards grow with node and star: the last star of node 2 gives 1000 * 3 * 3 = 9000
            // gold, 300 experience and the single diamond.
            star.gold = 1000 * (id + 1) * (s + 1);
            star.diamond = s == Economy::kStarsPerNode - 1 ? 1 : 0;
            star.exp = 100 * (s + 1);
            node.stars.push_back(star);
        }
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<Mail> makeMail(std::int64_t now) {
    return {{1, 101, "Welcome to Lumen Vale!", 1000, 0, now},
            {2, 102, "A gift from the team", 5000, 1, now},
            {3, 103, "Thanks for playing", 2000, 0, now}};
}

}  // namespace

const std::vector<std::int32_t>& Economy::betValues() {
    static const std::vector<std::int32_t> values{100, 200, 500, 1000, 2000, 5000, 10000};
    return values;
}

const std::vector<std::int32_t>& Economy::betUnlockLevels() {
    static const std::vector<std::int32_t> levels{1, 3, 5, 8, 12, 16, 20};
    return levels;
}

// Bet ids outside 0-3 are clamped, and a venue other than 1001 gets the lower row: bet id 7 in
// 1001 gives 10000, in 1000 it gives 1000.
std::int32_t Economy::championBet(int venue, int betId) {
    static constexpr std::array<std::array<std::int32_t, 4>, 2> kRows{
        {{100, 200, 500, 1000}, {1000, 2000, 5000, 10000}}};
    const auto& row = kRows[venue == 1001 ? 1 : 0];
    return row[static_cast<std::size_t>(std::clamp(betId, 0, 3))];
}

// Relies on the unlock levels rising: at level 6 the last one reached is 5, so the answer is 2. A
// level below 1 still gets bet 0.
int Economy::maxBetId(int level) {
    const auto& unlock = betUnlockLevels();
    int best = 0;
    for (std::size_t i = 0; i < unlock.size(); ++i) {
        if (unlock[i] <= level) best = static_cast<int>(i);
    }
    return best;
}

double Economy::nextLevelExperience(int level) {
    static constexpr std::array<double, 20> kOld{0,      2000,   5000,   10000,  20000,   35000,  55000,
                                                 80000,  110000, 150000, 200000, 265000,  335000, 410000,
                                                 490000, 610000, 750000, 910000, 1090000, 1300000};
    if (level < 0) return 0;
    if (level <= 19) return kOld[static_cast<std::size_t>(level)];
    // Past the table a cubic takes over, cut down to a multiple of 10000: level 20 gives a = 21,
    // value 1565550 and so 1560000.
    const double a = level + 1;
    const double value = 350.0 * a * a * a - 3800.0 * a * a;
    return std::trunc(value / 10000) * 10000;
}

int Economy::unlockLevel(int venue) {
    if (venue >= 1000) return 1;
    return venue == 0 ? 1 : venue * 2;
}

bool MissionStarState::completed() const {
    return std::all_of(tasks.begin(), tasks.end(), [](const MissionTaskState& t) { return t.completed(); });
}

// Asks whether rewards were collected, not whether tasks are done, so a finished star still
// waiting for collection keeps the node open.
bool MissionNodeState::completed() const {
    return std::all_of(stars.begin(), stars.end(), [](const MissionStarState& s) { return s.taken; });
}

int MissionNodeState::currentStar() const {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i].taken) return static_cast<int>(i);
    }
    return static_cast<int>(stars.size());
}

GameState::GameState(std::uint64_t seed, int startLevel) : seed_(seed), startLevel_(std::max(1, startLevel)) {}

Account& GameState::logIn(const std::string& uuid) {
    if (!uuid.empty()) {
        if (auto it = byUuid_.find(uuid); it != byUuid_.end()) return *accounts_.at(it->second);
    }
    const std::int64_t uid = nextUid_++;
    // Each account draws from its own generator, so interleaved players do not change each other's spins.
    auto account = std::make_unique<Account>(seed_ * 1000003ULL + static_cast<std::uint64_t>(uid));
    account->uid = uid;
    account->uuid = uuid;
    account->level = startLevel_;
    // The experience at which the level before ended, so a new account sits at the bottom of its
    // level: 0 at level 1, 20000 at level 5.
    account->experience = Economy::nextLevelExperience(startLevel_ - 1);
    account->nodes = makeMissions();
    account->mails = makeMail(now_);
    account->timeBonusAt = now_;
    // The map owns the account through a pointer, so this reference outlives the move and later
    // insertions.
    Account& ref = *account;
    accounts_[uid] = std::move(account);
    // An empty uuid is not indexed, so each such login opens another account.
    if (!uuid.empty()) byUuid_[uuid] = uid;
    return ref;
}

Account* GameState::find(std::int64_t uid) {
    auto it = accounts_.find(uid);
    return it == accounts_.end() ? nullptr : it->second.get();
}

double GameState::jackpotPool(int venue) const {
    // Pools grow with the server clock, so the world map's refresh shows them moving.
    auto it = poolGrowth_.find(venue);
    double growth = it == poolGrowth_.end() ? 0 : it->second;
    // The integer division makes the pool move in whole seconds: 90 seconds after the epoch it has
    // gained 900.
    return Economy::kJackpotOrigin + static_cast<double>((now_ - kEpochMs) / 1000) * 10.0 + growth;
}

void GameState::addToPool(int venue, double amount) { poolGrowth_[venue] += amount; }

// A growth that cancels the clock's part brings the pool back to its origin, from where it rises
// again.
void GameState::resetPool(int venue) { poolGrowth_[venue] = -static_cast<double>((now_ - kEpochMs) / 1000) * 10.0; }

// Rounds count from 1, and from 101 in room 1001: 45 minutes after the epoch they are 2 and 102.
// champStartOf undoes this, so the offset of 100 must match in both.
int GameState::champSerial(int room) const {
    return 1 + static_cast<int>((now_ - kEpochMs) / Economy::kChampDurationMs) + (room == 1001 ? 100 : 0);
}

std::int64_t GameState::champStart(int room) const { return champStartOf(room, champSerial(room)); }

std::int64_t GameState::champStartOf(int room, int serial) const {
    return kEpochMs + static_cast<std::int64_t>(serial - 1 - (room == 1001 ? 100 : 0)) * Economy::kChampDurationMs;
}

double GameState::champPool(int room) const { return champPoolOf(room, champSerial(room)); }

double GameState::champPoolOf(int room, int serial) const {
    // The pool grows with the clock until its round ends, as the jackpot pools do.
    const std::int64_t until = std::min(now_, champStartOf(room, serial) + Economy::kChampDurationMs);
    auto it = poolGrowth_.find(room);
    const double growth = it == poolGrowth_.end() ? 0 : it->second;
    return (room == 1001 ? 5000000.0 : 500000.0) + static_cast<double>((until - kEpochMs) / 1000) * 10.0 + growth;
}

}  // namespace testserver
