#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testserver {

// One package on offer: "<name>.zip" in the content folder with its record "<name>.version.json"
// beside it (the same record the zip carries as its "version.json").
struct Package {
    std::string name;  // "scene-5", "world-10001", a sale product name
    std::string version = "0";
    bool forceUpdate = true;
    bool hasUpdate = false;

    std::string zipFile() const { return name + ".zip"; }
    std::string recordFile() const { return name + ".version.json"; }
};

// A folder of content packages that the server offers through the version reply and serves as a
// mirror under "content/".
class ContentStore {
public:
    explicit ContentStore(std::string folder = {}) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    bool empty() const { return folder_.empty(); }

    // Builds a well-formed package: a zip with the given files plus its "version.json", and its record.
    bool addPackage(const Package& package, const std::map<std::string, std::string>& files);
    // Writes only the record; the zip is the caller's (for example a hostile one).
    bool addRecord(const Package& package) const;

    // Every package whose record reads, in name order.
    std::vector<Package> packages() const;
    // The bytes of one file of the folder; null for names that leave the folder or do not exist.
    std::optional<std::string> read(const std::string& file) const;

private:
    std::string path(const std::string& file) const { return folder_ + "/" + file; }

    std::string folder_;
};

}  // namespace testserver
