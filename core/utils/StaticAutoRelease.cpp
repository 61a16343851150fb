#include "core/utils/StaticAutoRelease.h"

#include <utility>

#include "core/log/logx.h"
#include "platform/base/Ref.h"

// The logger is made first so that it outlives the registry: purge functions run at exit may log.
StaticAutoRelease::Pool::Pool() { logx::detail::prepare(); }

StaticAutoRelease::Pool::~Pool() { purgePool(*this); }

StaticAutoRelease::Pool& StaticAutoRelease::s_pool() {
    // Built on first use, so that singletons made during static initialisation can register.
    static Pool pool;
    return pool;
}

void StaticAutoRelease::Regist(const std::string& name, const std::function<void()>& purge) {
    if (!purge) {
        logx::error("empty purge function for %s", name.c_str());
        return;
    }
    Pool& pool = s_pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.purges.emplace(name, purge);
}

void StaticAutoRelease::Retain(engine::Ref* object) {
    if (object == nullptr) return;
    object->retain();
    Pool& pool = s_pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.retained.push_back(object);
}

bool StaticAutoRelease::isRegistered(const std::string& name) {
    Pool& pool = s_pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.purges.count(name) != 0;
}

void StaticAutoRelease::purge() { purgePool(s_pool()); }

void StaticAutoRelease::purgePool(Pool& pool) {
    // The entries are taken out under the lock and run without it: a purge function may destroy a
    // singleton whose teardown registers or retains again. Those late entries get further rounds, up
    // to a bound, so that a purge that always builds its singleton again cannot hold the exit.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        std::map<std::string, std::function<void()>> purges;
        std::vector<engine::Ref*> retained;
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (pool.purges.empty() && pool.retained.empty()) return;
            purges.swap(pool.purges);
            retained.swap(pool.retained);
        }
        for (auto& entry : purges) entry.second();
        for (engine::Ref* object : retained) object->release();
    }
    logx::error("purge functions keep registering again; stopped after %d rounds", kRounds);
}
