#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// What the layer does when an asset file is missing, and the inventory of every asset asked for.
// Lenient (the default): the miss is logged once per name and a placeholder of a fixed size stands in,
// so the road goes on. Strict (for tests of failure branches): the factory returns null, as on a device.
// Safe from any thread.
class AssetPolicy {
public:
    enum class Mode { Lenient, Strict };
    // Placeholder images are this many points square.
    static constexpr float kPlaceholderSize = 64;

    static AssetPolicy* getInstance();

    void setMode(Mode mode);
    Mode getMode() const;
    bool isLenient() const { return getMode() == Mode::Lenient; }

    // Records that an asset of a kind ("image", "frame", "plist", "font", ...) was asked for.
    void noteRequested(const std::string& kind, const std::string& name);
    // Records a miss, logging it the first time for that kind and name; true when a placeholder
    // should stand in (lenient mode).
    bool reportMissing(const std::string& kind, const std::string& name);

    // Where the first miss of each name goes instead of the system log (a host that lists the misses
    // elsewhere); an empty function logs them again. Called on the thread that missed, outside the
    // policy's lock.
    using MissReport = std::function<void(const std::string& kind, const std::string& name)>;
    void setMissReport(MissReport report);

    // Sorted names asked for (or missing) of one kind; every kind when the kind is empty, as
    // "kind name".
    std::vector<std::string> getRequested(const std::string& kind = "") const;
    std::vector<std::string> getMissing(const std::string& kind = "") const;

    // Forgets the inventory and the misses; back to lenient mode, misses logged.
    void reset();

private:
    AssetPolicy() = default;
    // Names by kind; asked for on every asset lookup, so hashed, and sorted only when listed.
    using Inventory = std::map<std::string, std::unordered_set<std::string>, std::less<>>;
    static std::vector<std::string> list(const Inventory& byKind, const std::string& kind);

    mutable std::mutex mutex_;
    Mode mode_ = Mode::Lenient;
    Inventory requested_;
    Inventory missing_;
    MissReport missReport_;
};

}  // namespace engine
