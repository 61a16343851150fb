/*
 * Keeps one process-wide table of callbacks by name and runs them on request. A call copies the
 * callback under the mutex, then passes the arguments on as they are, without checking their
 * number or kinds.
 */
#include "platform/host/NativeEntryPoints.h"

#include "platform/log/SystemLog.h"

namespace engine {

std::mutex NativeEntryPoints::mutex_;
std::map<std::string, NativeEntryPoints::Entry> NativeEntryPoints::entries_;

void NativeEntryPoints::add(const std::string& name, Entry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[name] = std::move(entry);
}

bool NativeEntryPoints::has(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(name) != 0;
}

bool NativeEntryPoints::call(const std::string& name, const std::vector<JavaValue>& arguments) {
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(name);
        if (it != entries_.end()) {
            // The copy outlives a replacement or clear() made while the entry point is running.
            entry = it->second;
        }
    }
    // An empty function stored under the name also ends here, since calling it would throw.
    if (!entry) {
        SystemLog::write(SystemLog::Priority::Error, "engine.host", "no native entry point " + name);
        return false;
    }
    // Called outside the lock: an entry point may register or call others.
    entry(arguments);
    return true;
}

void NativeEntryPoints::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace engine
