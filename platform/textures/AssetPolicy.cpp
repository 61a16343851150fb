/*
 * Records which assets were asked for and which were missing, and tells the caller of a failed
 * lookup whether a placeholder should stand in. One mutex guards the mode, both inventories and
 * the report function. It is not recursive, so list() takes no lock itself and relies on its
 * callers to hold it.
 */
#include "platform/textures/AssetPolicy.h"

#include <algorithm>

#include "platform/log/SystemLog.h"

namespace engine {

AssetPolicy* AssetPolicy::getInstance() {
    static AssetPolicy instance;
    return &instance;
}

void AssetPolicy::setMode(Mode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

AssetPolicy::Mode AssetPolicy::getMode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void AssetPolicy::noteRequested(const std::string& kind, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_[kind].insert(name);
}

bool AssetPolicy::reportMissing(const std::string& kind, const std::string& name) {
    bool first = false;
    bool lenient = false;
    MissReport report;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A miss counts as a request too, so the inventory is complete even without a call to
        // noteRequested.
        requested_[kind].insert(name);
        first = missing_[kind].insert(name).second;
        lenient = mode_ == Mode::Lenient;
        // The function is copied under the lock and called after it is released, so a report may
        // call back into this object without a deadlock.
        if (first) report = missReport_;
    }
    // Repeated misses are silent, but still get the answer for the mode of the moment.
    if (!first) return lenient;
    if (report) {
        report(kind, name);
    } else {
        SystemLog::write(SystemLog::Priority::Warn, "engine", "missing " + kind + ": " + name);
    }
    return lenient;
}

void AssetPolicy::setMissReport(MissReport report) {
    std::lock_guard<std::mutex> lock(mutex_);
    missReport_ = std::move(report);
}

std::vector<std::string> AssetPolicy::list(const Inventory& byKind, const std::string& kind) {
    std::vector<std::string> names;
    for (const auto& [k, set] : byKind) {
        if (!kind.empty() && k != kind) continue;
        for (const auto& name : set) names.push_back(kind.empty() ? k + " " + name : name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> AssetPolicy::getRequested(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return list(requested_, kind);
}

std::vector<std::string> AssetPolicy::getMissing(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return list(missing_, kind);
}

void AssetPolicy::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = Mode::Lenient;
    requested_.clear();
    missing_.clear();
    missReport_ = nullptr;
}

}  // namespace engine
