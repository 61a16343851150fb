/*
 * Counts references with a plain integer in each object, and keeps two process-wide atomics beside
 * it: the number of live objects and the id of the engine thread.
 */
#include "platform/base/Ref.h"

#include <atomic>
#include <cassert>
#include <thread>

#include "platform/base/AutoreleasePool.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {
std::atomic<long> liveObjects{0};
// A default id is no thread: nothing recorded.
std::atomic<std::thread::id> engineThread{};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    assert(onEngineThread() && "an engine object is released off the engine thread");
    // The count is unsigned, so taking 1 from 0 would wrap round to a huge value; the check has to
    // come before the decrement.
    if (referenceCount_ == 0) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "release of an object that is already free");
        return;
    }
    // A new object starts at 1, so one retain makes 2, the first release 1 and the second deletes
    // it. No member may be touched after this line.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

long Ref::liveObjectCount() { return liveObjects.load(); }

void Ref::recordEngineThread() { engineThread.store(std::this_thread::get_id()); }

void Ref::forgetEngineThread() { engineThread.store(std::thread::id()); }

bool Ref::onEngineThread() {
    const std::thread::id id = engineThread.load();
    return id == std::thread::id() || id == std::this_thread::get_id();
}

bool Ref::engineThreadRecorded() { return engineThread.load() != std::thread::id(); }

}  // namespace engine
