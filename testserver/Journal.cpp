/*
 * Keeps a bounded log of requests behind one mutex and wakes waiting threads when an entry
 * arrives. Queries return copies, so callers can read them while more requests are added. Counting
 * and waiting share one scan that runs under a lock already held.
 */
#include "testserver/Journal.h"

#include <algorithm>

namespace testserver {

void Journal::add(JournalEntry entry) {
    {
        std::lock_guard lock(mutex_);
        if (entries_.size() >= kMaxEntries) {
            // The oldest tenth goes at once, so a full journal does not shift all its entries on
            // each add.
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(kMaxEntries / 10));
        }
        entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
}

std::vector<JournalEntry> Journal::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<JournalEntry> Journal::entries(const std::string& command) const {
    std::lock_guard lock(mutex_);
    std::vector<JournalEntry> out;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(out),
                 [&](const JournalEntry& e) { return e.command == command; });
    return out;
}

std::size_t Journal::count(const std::string& command) const {
    std::lock_guard lock(mutex_);
    return countLocked(command);
}

std::size_t Journal::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<JournalEntry> Journal::last(const std::string& command) const {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->command == command) return *it;
    }
    return std::nullopt;
}

void Journal::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

bool Journal::waitForCount(const std::string& command, std::size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping too, so entries already journaled count.
    return changed_.wait_for(lock, limit, [&] { return countLocked(command) >= n; });
}

// The caller must hold the mutex; it is not recursive, so locking here would break count and
// waitForCount.
std::size_t Journal::countLocked(const std::string& command) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const JournalEntry& e) { return e.command == command; }));
}

}  // namespace testserver
