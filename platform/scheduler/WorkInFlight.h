#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// One piece of work that another thread does for the engine thread (a request to a server, a
// download, an unpacking), from the moment the engine thread asks for it until the work hands its
// result back. Move-only; the work ends at the latest when its object goes.
//
// A hand-back normally goes straight to the engine thread's queue (runOnEngineThread). While
// hand-backs are held, they wait until no work is in flight at all and then join the queue together,
// ordered by when the engine thread asked for each piece of work (and, within one, in posting order).
// A driver that steps no frame while work is in flight (waitUntilIdle) so sees every reply arrive at
// the same frame and in the same order, however fast the threads and the network are.
class WorkInFlight {
public:
    // No work.
    WorkInFlight() = default;
    // Counts new work as in flight. Engine thread: the order of these calls is the order hand-backs
    // keep while held.
    static WorkInFlight begin();

    WorkInFlight(WorkInFlight&& other) noexcept;
    WorkInFlight& operator=(WorkInFlight&& other) noexcept;
    WorkInFlight(const WorkInFlight&) = delete;
    WorkInFlight& operator=(const WorkInFlight&) = delete;
    ~WorkInFlight() { end(); }

    explicit operator bool() const { return id_ != 0; }

    // How a hand-back reaches the engine thread when it is not held; empty: the engine queue.
    using Deliver = std::function<void(std::function<void()>)>;

    // Any thread: hands a function to the engine thread as part of this work, which stays in flight
    // (a progress report). Without work it is delivered at once.
    void post(std::function<void()> function, const Deliver& deliver = {}) const;
    // Any thread: the last hand-back; the work is over.
    void finish(std::function<void()> function, const Deliver& deliver = {});
    // Any thread: the work is over with nothing more to hand back. Nothing when there is no work.
    void end();

    // Holds hand-backs (true) or lets them go as they come (false, the default); letting go hands
    // over what was held at once.
    static void holdHandBacks(bool hold);
    static bool handBacksHeld();
    // Work in flight now.
    static int count();
    // Waits until no work is in flight, at most until the deadline; true when none is. Never on a
    // thread that the work itself needs.
    static bool waitUntilIdle(std::chrono::steady_clock::time_point deadline);

private:
    explicit WorkInFlight(std::uint64_t id) : id_(id) {}

    std::uint64_t id_ = 0;
};

}  // namespace engine
