#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testserver {

// Builds zip packages for tests with minizip's writer, including hostile ones for the client's
// unpacking tests.
class PackageBuilder {
public:
    enum class Kind { File, Folder, Symlink };
    struct Entry {
        std::string name;
        std::string data;  // file contents, or the link target
        Kind kind = Kind::File;
    };
    // Archives a client must refuse or survive.
    enum class Hostile { DotDotEntry, AbsoluteName, SymlinkEntry, MissingVersionJson, Truncated };

    PackageBuilder& file(std::string name, std::string data);
    PackageBuilder& folder(std::string name);
    PackageBuilder& symlink(std::string name, std::string target);
    // Adds the package's "version.json" record.
    PackageBuilder& versionRecord(const std::string& name, const std::string& version, bool forceUpdate = true);

    const std::vector<Entry>& entries() const { return entries_; }
    // Writes the archive, replacing any file at the path. False on any write error.
    bool write(const std::string& zipPath) const;

    // A small package named name at version, spoiled the hostile way.
    static bool writeHostile(Hostile kind, const std::string& zipPath, const std::string& name,
                             const std::string& version);
    // Cuts a file to its first keep bytes.
    static bool truncate(const std::string& path, std::size_t keep);

private:
    std::vector<Entry> entries_;
};

// The JSON of a package record: {"name":..,"version":..,"forceUpdate":..,"hasUpdate":..,"url":[..]}.
std::string packageRecordJson(const std::string& name, const std::string& version, bool forceUpdate, bool hasUpdate,
                              const std::vector<std::string>& urls);

}  // namespace testserver
