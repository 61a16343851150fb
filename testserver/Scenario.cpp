/*
 * Keeps the list of rules by which tests replace or spoil the server's answers, together with the
 * version options and one pending bonus round. Test calls append rules, and the server looks them
 * up by command and try number. One mutex guards all of this state, and a condition variable lets
 * held answers wait until a rule is released, the rules are cleared or the wait is told to stop.
 * Rules stay in the order they were added, which decides between overlapping ones.
 */
#include "testserver/Scenario.h"

#include <algorithm>

namespace testserver {
namespace {

// Maps a try number to the range a rule covers: 3 gives first 3, last 3, while 0 or less gives
// first 1, last 0, which is every try.
ScenarioRule ruleOf(const std::string& command, int tryNumber) {
    ScenarioRule rule;
    rule.command = command;
    rule.first = tryNumber <= 0 ? 1 : tryNumber;
    rule.last = tryNumber <= 0 ? 0 : tryNumber;
    return rule;
}

}  // namespace

std::string_view damageName(Damage kind) {
    switch (kind) {
        case Damage::MissingColumn: return "MissingColumn";
        case Damage::ShortColumn: return "ShortColumn";
        case Damage::ForeignSymbol: return "ForeignSymbol";
        case Damage::LineOutOfTable: return "LineOutOfTable";
        case Damage::JackpotWithoutLines: return "JackpotWithoutLines";
        case Damage::EmptyChain: return "EmptyChain";
        case Damage::ZeroBet: return "ZeroBet";
        case Damage::NegativeBet: return "NegativeBet";
        case Damage::OneRoom: return "OneRoom";
        case Damage::NoRooms: return "NoRooms";
        case Damage::NoAwardRank: return "NoAwardRank";
        case Damage::ZeroMinutes: return "ZeroMinutes";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new kind lacks its name.
    return "?";
}

void Scenario::fail(const std::string& command, int tryNumber, Fault fault, bool always) {
    ScenarioRule rule = ruleOf(command, tryNumber);
    // Opens the range at its end: try 3 with always set covers 3, 4 and so on.
    if (always) rule.last = 0;
    rule.fault = fault;
    add(std::move(rule));
}

void Scenario::replyBytes(const std::string& command, int tryNumber, std::string bytes) {
    ScenarioRule rule = ruleOf(command, tryNumber);
    rule.reply = std::move(bytes);
    add(std::move(rule));
}

void Scenario::reels(const std::string& command, int tryNumber, Grid grid) {
    ScenarioRule rule = ruleOf(command, tryNumber);
    rule.grid = std::move(grid);
    add(std::move(rule));
}

bool Scenario::force(const std::string& command, int tryNumber, int venue, Forced kind, int chainLength) {
    const Venue* v = findVenue(venue);
    // The null test must come first, as the other two dereference the venue. The grid from
    // forcedGrid only shows that the branch can be had; the rule stores the branch, not that grid.
    if (v == nullptr || !spinsVenue(command, *v) || !forcedGrid(*v, kind, chainLength)) return false;
    ScenarioRule rule = ruleOf(command, tryNumber);
    rule.forced = ForcedBranch{kind, venue, chainLength};
    add(std::move(rule));
    return true;
}

bool Scenario::damage(const std::string& command, int tryNumber, Damage kind) {
    const bool spin = command == "game/spin" || command == "game/ninja" || command == "champ/spin";
    // Stays false unless a case below accepts the command, so a mismatch leaves the rules
    // untouched.
    bool fits = false;
    switch (kind) {
        case Damage::MissingColumn:
        case Damage::ShortColumn:
        case Damage::ForeignSymbol:
        case Damage::LineOutOfTable:
        case Damage::JackpotWithoutLines:
            fits = spin;
            break;
        case Damage::EmptyChain:
            fits = command == "game/ninja";
            break;
        case Damage::ZeroBet:
        case Damage::NegativeBet:
            fits = command == "login";
            break;
        case Damage::OneRoom:
        case Damage::NoRooms:
            fits = command == "champ/select";
            break;
        case Damage::NoAwardRank:
        case Damage::ZeroMinutes:
            fits = command == "champ/enter" || command == "champ/info";
            break;
    }
    if (!fits) return false;
    ScenarioRule rule = ruleOf(command, tryNumber);
    rule.damage = kind;
    add(std::move(rule));
    return true;
}

void Scenario::hold(const std::string& command, int tryNumber) {
    ScenarioRule rule = ruleOf(command, tryNumber);
    rule.held = true;
    add(std::move(rule));
}

// Clears the flag but keeps the rules, so their other settings still apply and later tries pass
// without waiting. A hold added afterwards holds again.
void Scenario::release(const std::string& command) {
    {
        std::lock_guard lock(mutex_);
        for (auto& rule : rules_) {
            if (rule.command == command) rule.held = false;
        }
    }
    // Notified after the lock is gone, so woken threads need not block on it at once. All are
    // woken because waiters for different commands share the one condition variable.
    released_.notify_all();
}

// The caller must already own mutex_, which is not recursive. One held rule covering the try is
// enough, whatever its place in the list.
bool Scenario::heldLocked(const std::string& command, int tryNumber) const {
    for (const auto& rule : rules_) {
        if (rule.held && rule.covers(command, tryNumber)) return true;
    }
    return false;
}

bool Scenario::waitWhileHeld(const std::string& command, int tryNumber, std::chrono::milliseconds limit,
                             const std::function<bool()>& stopped) {
    std::unique_lock lock(mutex_);
    // The mutex is free while the thread sleeps, so release() can get in. The condition runs with
    // it locked, so `stopped` must not call this object's locking methods. A limit of 15000 ms is
    // cut to 10000.
    released_.wait_for(lock, std::min(limit, Fault::kMaxDelay),
                       [&] { return !heldLocked(command, tryNumber) || stopped(); });
    // Looks at the rules again instead of using the wait's result, since a wait ended by `stopped`
    // must still report false if the try is held.
    return !heldLocked(command, tryNumber);
}

void Scenario::wake() {
    // Taking the lock orders this after a waiter's last look, so the notice is not lost.
    { std::lock_guard lock(mutex_); }
    released_.notify_all();
}

void Scenario::setVersion(VersionOptions options) {
    std::lock_guard lock(mutex_);
    version_ = std::move(options);
}

VersionOptions Scenario::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

// Returns a copy, which stays valid when the rules change later. If "login" fails on every try and
// a second fault is then added for try 2, try 2 still gets the first fault.
std::optional<ScenarioRule> Scenario::ruleFor(const std::string& command, int tryNumber) const {
    // Each aspect (fault, reply, reels) comes from the earliest rule that covers the try and sets it.
    std::lock_guard lock(mutex_);
    std::optional<ScenarioRule> merged;
    for (const auto& rule : rules_) {
        if (!rule.covers(command, tryNumber)) continue;
        if (!merged) {
            // The first match is copied whole, including its try range; later matches only fill
            // the settings it lacks.
            merged = rule;
            continue;
        }
        if (!merged->fault) merged->fault = rule.fault;
        if (!merged->reply) merged->reply = rule.reply;
        if (!merged->grid) merged->grid = rule.grid;
        if (!merged->forced) merged->forced = rule.forced;
        if (!merged->damage) merged->damage = rule.damage;
        // A hold from any covering rule counts, unlike the settings above, where the earliest
        // wins.
        merged->held = merged->held || rule.held;
    }
    return merged;
}

void Scenario::nextBonus(FixedBonus bonus) {
    std::lock_guard lock(mutex_);
    nextBonus_ = std::move(bonus);
}

std::optional<FixedBonus> Scenario::takeNextBonus() {
    std::lock_guard lock(mutex_);
    std::optional<FixedBonus> bonus = std::move(nextBonus_);
    // Moving out of an optional leaves it engaged, so without the reset the next call would hand
    // out a moved-from round.
    nextBonus_.reset();
    return bonus;
}

// Dropping the rules also ends every hold: woken waiters find no held rule and report that they
// were let go.
void Scenario::clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    nextBonus_.reset();
    version_ = VersionOptions{};
    released_.notify_all();
}

void Scenario::add(ScenarioRule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

}  // namespace testserver
