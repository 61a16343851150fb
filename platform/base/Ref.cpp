#include "platform/base/Ref.h"

#include <atomic>

#include "platform/base/AutoreleasePool.h"
#include "platform/log/SystemLog.h"

namespace engine {

namespace {
std::atomic<long> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    if (referenceCount_ == 0) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "release of an object that is already free");
        return;
    }
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

long Ref::liveObjectCount() { return liveObjects.load(); }

}  // namespace engine
