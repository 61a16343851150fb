#include "platform/scheduler/WorkInFlight.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/scheduler/Scheduler.h"

namespace engine {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable idle;
    std::uint64_t lastId = 0;
    int inFlight = 0;
    bool hold = false;
    // Held hand-backs by the number of their work, which is the order the engine asked for it.
    std::map<std::uint64_t, std::vector<std::function<void()>>> held;
};

// Never destroyed: detached threads (a probe, an unpack) may still end their work while the process
// exits.
State& state() {
    static State* s = new State();
    return *s;
}

// Needs the lock. Queued under it, so that whoever sees no work in flight also finds the hand-backs
// in the engine queue.
void handOverHeld(State& s) {
    for (auto& [id, functions] : s.held) {
        for (auto& function : functions) runOnEngineThread(std::move(function));
    }
    s.held.clear();
}

}  // namespace

WorkInFlight WorkInFlight::begin() {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    ++s.inFlight;
    return WorkInFlight(++s.lastId);
}

WorkInFlight::WorkInFlight(WorkInFlight&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

WorkInFlight& WorkInFlight::operator=(WorkInFlight&& other) noexcept {
    if (this != &other) {
        end();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void WorkInFlight::post(std::function<void()> function, const Deliver& deliver) const {
    State& s = state();
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        if (s.hold && id_ != 0) {
            s.held[id_].push_back(std::move(function));
            return;
        }
    }
    if (deliver) {
        deliver(std::move(function));
    } else {
        runOnEngineThread(std::move(function));
    }
}

void WorkInFlight::finish(std::function<void()> function, const Deliver& deliver) {
    post(std::move(function), deliver);
    end();
}

void WorkInFlight::end() {
    if (id_ == 0) return;
    State& s = state();
    bool nowIdle = false;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        id_ = 0;
        nowIdle = --s.inFlight == 0;
        if (nowIdle) handOverHeld(s);
    }
    if (nowIdle) s.idle.notify_all();
}

void WorkInFlight::holdHandBacks(bool hold) {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.hold = hold;
    if (!hold) handOverHeld(s);
}

bool WorkInFlight::handBacksHeld() {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.hold;
}

int WorkInFlight::count() {
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.inFlight;
}

bool WorkInFlight::waitUntilIdle(std::chrono::steady_clock::time_point deadline) {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.idle.wait_until(lock, deadline, [&s] { return s.inFlight == 0; });
}

}  // namespace engine
