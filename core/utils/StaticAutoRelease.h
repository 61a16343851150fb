#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Ref;
}

// The registry of the purge functions of the game's singletons, and of engine objects kept alive to
// the end. At exit (or an explicit purge) it runs the functions in name order, then releases the
// objects. Any thread may register.
//
// A singleton registers a function that acts on whatever instance is current when it runs, for
// example its static destroyInstance, so that an instance released and built again is still purged
// right: the name is registered once and the function never holds on to a freed instance.
class StaticAutoRelease {
public:
    // Adds the function under the name unless the name is already there: the first registration wins.
    // An empty function is refused.
    static void Regist(const std::string& name, const std::function<void()>& purge);

    // Keeps an engine object alive (one more reference) until the purge.
    static void Retain(engine::Ref* object);

    // Runs every registered function in name order, empties the registry and releases the kept
    // objects. Functions registered while it runs are run by it too, after the current ones.
    static void purge();

    static bool isRegistered(const std::string& name);

private:
    struct Pool {
        std::mutex mutex;
        std::map<std::string, std::function<void()>> purges;  // names compared as byte strings
        std::vector<engine::Ref*> retained;
        Pool();
        ~Pool();
    };

    static Pool& s_pool();
    static void purgePool(Pool& pool);
};
