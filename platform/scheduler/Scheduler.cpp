/*
 * Runs callbacks by time: timers with an interval, repeat count and delay, and update functions
 * called once a pass in order of priority. Each target has an entry that owns its timers and the
 * paused flag, which its update function obeys too. update scales the delta, runs timers, then
 * update functions, and sweeps if anything was cancelled. Callbacks may schedule or cancel during
 * a pass, so cancelling only marks entries and sweep erases them. A separate queue behind a mutex
 * takes functions from other threads; the timers and updates have no lock.
 */
#include "platform/scheduler/Scheduler.h"

#include <algorithm>

#include "platform/director/Director.h"

namespace engine {

namespace {
// Slack for the sum of many frame deltas, so that 60 steps of 1/60 s reach a 1 s timer.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// A timer is matched by its selector if it has one, otherwise by its key. repeat counts the calls
// after the first: with repeat 2, finished turns true once executed is 3.
struct Scheduler::Timer {
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    SchedulerFunc callback;
    double interval = 0;
    double delay = 0;
    unsigned int repeat = 0;
    double elapsed = 0;
    unsigned int executed = 0;
    bool useDelay = false;
    bool cancelled = false;

    bool forever() const { return repeat == kRepeatForever; }
    bool finished() const { return !forever() && executed > repeat; }
    void restart(double newInterval, unsigned int newRepeat, double newDelay) {
        interval = newInterval;
        repeat = newRepeat;
        delay = newDelay;
        elapsed = 0;
        executed = 0;
        // Without a delay above zero, the first call of a timer with an interval comes after one
        // full interval.
        useDelay = newDelay > 0;
    }
    // Fires once and says whether the timer may fire again.
    bool fire(double dt) {
        // The callback may cancel this very timer through the scheduler. That sets the same flag
        // as running out of repeats, and the object lives on until sweep.
        callback(static_cast<float>(dt));
        ++executed;
        if (finished()) cancelled = true;
        return !cancelled;
    }
    // Adds dt to the time gathered and makes the calls now due. With interval 0.5 and no delay, a
    // dt of 1.2 makes two calls of 0.5 and leaves 0.2 for the next pass.
    void advance(double dt) {
        elapsed += dt;
        if (useDelay) {
            if (elapsed + kTimeSlack < delay) return;
            // The delay stands in for the first interval. Time beyond it is kept for the next
            // call, which comes in a later pass at the earliest.
            elapsed -= delay;
            useDelay = false;
            fire(delay);
            return;
        }
        // Without a positive interval the timer fires once a pass, with the time gathered since
        // its last call. The loop below needs a positive interval to end.
        if (interval <= 0) {
            fire(elapsed);
            elapsed = 0;
            return;
        }
        while (elapsed + kTimeSlack >= interval) {
            // Because of the slack, elapsed can drop just below zero here; the next pass makes
            // that up.
            elapsed -= interval;
            if (!fire(interval)) return;
        }
    }
};

// Held by unique_ptr, so the pointers in byTarget_ and in a running pass stay good when targets_
// grows.
struct Scheduler::Target {
    void* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::unique_ptr<Timer>> timers;
};

struct Scheduler::Update {
    void* target = nullptr;
    int priority = 0;
    SchedulerFunc callback;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A removed target counts as absent although it stays in targets_ until the sweep. Scheduling for
// it in between makes a second, fresh entry and points the map at that one.
Scheduler::Target* Scheduler::findTarget(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() || it->second->removed ? nullptr : it->second;
}

Scheduler::Target& Scheduler::targetFor(void* target, bool paused) {
    // An existing target keeps its own paused state; the argument matters only for a new entry.
    if (Target* existing = findTarget(target)) return *existing;
    auto entry = std::make_unique<Target>();
    entry->target = target;
    entry->paused = paused;
    Target* raw = entry.get();
    targets_.push_back(std::move(entry));
    byTarget_[target] = raw;
    return *raw;
}

Scheduler::Timer* Scheduler::findTimer(const Target& t, const std::string& key, SEL_SCHEDULE selector) const {
    for (const auto& timer : t.timers) {
        if (timer->cancelled) continue;
        // Selector timers and key timers never match each other, and a search by selector ignores
        // the key.
        if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) return timer.get();
    }
    return nullptr;
}

void Scheduler::addTimer(void* target, bool paused, std::unique_ptr<Timer> timer) {
    Target& t = targetFor(target, paused);
    if (Timer* existing = findTimer(t, timer->key, timer->selector)) {
        // The old timer may be the one running right now, so it is retired rather than rewritten.
        existing->cancelled = true;
        dirty_ = true;
    }
    // Turns the stored delay into useDelay and starts the counts from zero.
    timer->restart(timer->interval, timer->repeat, timer->delay);
    t.timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) return;
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) return;
    auto timer = std::make_unique<Timer>();
    timer->selector = selector;
    // The callback holds a plain pointer and no reference, so the target must be unscheduled
    // before it is destroyed.
    timer->callback = [target, selector](float dt) { (target->*selector)(dt); };
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(target, paused, std::move(timer));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::scheduleUpdateFunction(void* target, const SchedulerFunc& callback, int priority, bool paused) {
    if (!target || !callback) return;
    // The update function needs this entry even without timers, because the paused flag lives
    // there.
    targetFor(target, paused);
    // A second request for the same target is ignored: callback and priority stay as they were
    // until unscheduleUpdate.
    if (isUpdateScheduled(target)) return;
    auto entry = std::make_unique<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = callback;
    liveUpdates_[target] = entry.get();
    if (updating_) {
        // Inserting would shift the entries being walked; new updates join at the end of the pass.
        pendingUpdates_.push_back(std::move(entry));
        dirty_ = true;
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::unique_ptr<Update> entry) {
    const int priority = entry->priority;
    // upper_bound places an entry after those of equal priority, so equals run in the order they
    // were inserted. A new 0 among -1, 0 and 5 goes just before the 5.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Target* t = findTarget(target)) {
        if (Timer* timer = findTimer(*t, key, nullptr)) {
            timer->cancelled = true;
            dirty_ = true;
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Target* t = findTarget(target)) {
        if (Timer* timer = findTimer(*t, "", selector)) {
            timer->cancelled = true;
            dirty_ = true;
        }
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    auto live = liveUpdates_.find(target);
    if (live != liveUpdates_.end()) {
        live->second->cancelled = true;
        // Leaving the map at once lets the target schedule a new update function before the sweep.
        liveUpdates_.erase(live);
    }
    // Set even when no update function was found, because unscheduleAllForTarget relies on this to
    // have its removed target swept.
    dirty_ = true;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (Target* t = findTarget(target)) {
        for (auto& timer : t->timers) timer->cancelled = true;
        t->removed = true;
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : targets_) {
        for (auto& timer : t->timers) timer->cancelled = true;
        t->removed = true;
    }
    for (auto& u : updates_) u->cancelled = true;
    for (auto& u : pendingUpdates_) u->cancelled = true;
    liveUpdates_.clear();
    dirty_ = true;
    // During a pass the loops still use these vectors, so the sweep is left to the end of update.
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const Target* t = findTarget(target);
    return t && findTimer(*t, key, nullptr);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    const Target* t = findTarget(target);
    return t && findTimer(*t, "", selector);
}

bool Scheduler::isUpdateScheduled(const void* target) const { return liveUpdates_.count(target) != 0; }

void Scheduler::pauseTarget(void* target) {
    // A target without an entry cannot be paused in advance; a later schedule call goes by its own
    // paused argument.
    if (Target* t = findTarget(target)) t->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (Target* t = findTarget(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const Target* t = findTarget(target);
    return t && t->paused;
}

void Scheduler::update(float dt) {
    const double scaled = static_cast<double>(dt) * timeScale_;
    updating_ = true;
    runTimers(scaled);
    runUpdates(scaled);
    updating_ = false;
    if (dirty_) sweep();
}

void Scheduler::runTimers(double dt) {
    // The count is fixed first, so targets added by callbacks wait for the next pass.
    const std::size_t targetCount = targets_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Target* t = targets_[i].get();
        if (t->removed || t->paused) continue;
        const std::size_t timerCount = t->timers.size();
        // A callback may remove or pause its own target, which stops that target's remaining
        // timers at once. Timers it gains meanwhile lie beyond timerCount and wait.
        for (std::size_t k = 0; k < timerCount && !t->removed && !t->paused; ++k) {
            Timer* timer = t->timers[k].get();
            if (timer->cancelled) continue;
            timer->advance(dt);
            // Covers a timer that ran out of repeats: fire marks it but cannot reach dirty_.
            if (timer->cancelled) dirty_ = true;
        }
    }
}

void Scheduler::runUpdates(double dt) {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Update* u = updates_[i].get();
        if (u->cancelled) continue;
        const Target* t = findTarget(u->target);
        if (t && t->paused) continue;
        u->callback(static_cast<float>(dt));
    }
}

void Scheduler::sweep() {
    dirty_ = false;
    for (auto& t : targets_) {
        std::erase_if(t->timers, [](const std::unique_ptr<Timer>& timer) { return timer->cancelled; });
    }
    std::erase_if(updates_, [](const std::unique_ptr<Update>& u) { return u->cancelled; });
    for (auto& u : pendingUpdates_) {
        if (!u->cancelled) insertUpdate(std::move(u));
    }
    pendingUpdates_.clear();
    auto unused = [this](const std::unique_ptr<Target>& t) {
        return t->removed || (t->timers.empty() && !isUpdateScheduled(t->target));
    };
    // Targets without timers or updates are dropped; a later schedule makes a fresh entry.
    for (auto& t : targets_) {
        if (unused(t)) t->removed = true;
    }
    std::erase_if(targets_, [](const std::unique_ptr<Target>& t) { return t->removed; });
    // Rebuilt rather than erased by key, since a removed entry and its fresh successor share the
    // same key.
    byTarget_.clear();
    for (auto& t : targets_) byTarget_[t->target] = t.get();
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(function));
    queued_.store(true, std::memory_order_release);
}

void Scheduler::runFunctionsFromOtherThreads() {
    // Most frames have nothing queued: they look at the flag and leave the lock to the other threads.
    if (!queued_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Taking the whole batch lets the functions run without the lock, so they can queue more
        // themselves; those wait for the next call.
        batch.swap(queue_);
        // Cleared under the same lock as the swap, so a function queued afterwards sets the flag
        // again and is not missed.
        queued_.store(false, std::memory_order_relaxed);
    }
    for (auto& function : batch) {
        // Calling an empty std::function would throw.
        if (function) function();
    }
}

// Drops what is still queued; a batch already taken by runFunctionsFromOtherThreads runs on.
void Scheduler::removeAllFunctionsToBePerformed() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
    queued_.store(false, std::memory_order_relaxed);
}

void runOnEngineThread(std::function<void()> function) {
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(function));
}

}  // namespace engine
