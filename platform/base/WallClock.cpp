/*
 * Reads the time through a replaceable function shared by all threads behind one mutex, and falls
 * back to the system clock while that function is empty.
 */
#include "platform/base/WallClock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace engine {

namespace {

std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<long long()>& source() {
    static std::function<long long()> current;
    return current;
}

long long systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

long long WallClock::nowMillis() {
    // The source is copied under the lock and called after the lock is gone, so a source may
    // itself call setSource without a deadlock.
    std::function<long long()> current;
    {
        const std::lock_guard<std::mutex> lock(sourceMutex());
        current = source();
    }
    return current ? current() : systemMillis();
}

void WallClock::setSource(std::function<long long()> replacement) {
    const std::lock_guard<std::mutex> lock(sourceMutex());
    source() = std::move(replacement);
}

void WallClock::reset() { setSource(nullptr); }

}  // namespace engine
