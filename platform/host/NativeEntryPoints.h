#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/JavaValue.h"

namespace engine {

// The core's native entry points by their exported names ("Java_<class>_<method>"), so a host that is
// not the Java runtime (the headless one, tests) can call them without the platform linking the game.
// The core registers each entry point at start-up; a call runs at once on the calling thread.
class NativeEntryPoints {
public:
    using Entry = std::function<void(const std::vector<JavaValue>& arguments)>;

    static void add(const std::string& name, Entry entry);  // replaces an entry of the same name
    static bool has(const std::string& name);
    // False (and logged) when no entry point of that name is registered.
    static bool call(const std::string& name, const std::vector<JavaValue>& arguments = {});
    static void clear();

private:
    static std::mutex mutex_;
    static std::map<std::string, Entry> entries_;
};

}  // namespace engine
