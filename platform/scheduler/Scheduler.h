#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Ref.h"

namespace engine {

// A member timer of a Ref-derived object; see schedule_selector in platform/base/Macros.h.
using SEL_SCHEDULE = void (Ref::*)(float);
using SchedulerFunc = std::function<void(float)>;

// Repeat count of a timer that never stops.
constexpr unsigned int kRepeatForever = 0xfffffffe;

// Runs the timers and per-frame updates of the engine, on the engine thread. One call of `update`:
// first the timers (targets in the order they first scheduled something, each target's timers in
// the order they were scheduled), then the per-frame updates by priority (lower first, ties in
// arrival order). Work scheduled during a pass starts in the next pass; unscheduling takes effect at
// once, even from inside the callback being run.
//
// A timer fires first after its delay (or after one interval when there is no delay), then every
// interval, `repeat + 1` times in all unless it repeats forever. Scheduling a key that is already
// scheduled on the same target restarts it with the new settings.
//
// Paused targets keep their timers and updates but do not advance them. Nodes pause their own timers
// while off stage; a target that is not a node stays as its owner scheduled it.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void update(float dt);

    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Calls target->update(dt) every pass.
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdateFunction(target, [target](float dt) { target->update(dt); }, priority, paused);
    }
    void scheduleUpdateFunction(void* target, const SchedulerFunc& callback, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Every delta is multiplied by the time scale (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Safe from any thread: the function runs on the engine thread at the start of the next frame
    // step, functions in the order they were queued.
    void performFunctionInEngineThread(std::function<void()> function);
    // Runs the queued functions; the director calls it first in each frame step.
    void runFunctionsFromOtherThreads();
    void removeAllFunctionsToBePerformed();

private:
    struct Timer;
    struct Target;
    struct Update;

    Target* findTarget(const void* target) const;
    Target& targetFor(void* target, bool paused);
    Timer* findTimer(const Target& t, const std::string& key, SEL_SCHEDULE selector) const;
    void addTimer(void* target, bool paused, std::unique_ptr<Timer> timer);
    void insertUpdate(std::unique_ptr<Update> entry);
    void runTimers(double dt);
    void runUpdates(double dt);
    void sweep();

    std::vector<std::unique_ptr<Target>> targets_;
    std::unordered_map<const void*, Target*> byTarget_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<std::unique_ptr<Update>> pendingUpdates_;
    std::unordered_map<const void*, Update*> liveUpdates_;  // the one live update of each target
    bool updating_ = false;
    bool dirty_ = false;
    float timeScale_ = 1.0f;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::atomic<bool> queued_{false};  // queue_ holds something; set and cleared under queueMutex_
};

// The scheduler of the running director's engine thread queue: safe from any thread.
void runOnEngineThread(std::function<void()> function);

}  // namespace engine
