#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The assets this run found missing, one "missing KIND: NAME" line each in a file instead of the
// terminal, where they would drown what the player sees: the run prints only their count and the
// file. The file is made at the first miss (the game has made the log folder by then); when it cannot
// be, the misses go to the system log as before. Each name is reported once per process, as the
// platform layer logs it.
class MissingAssetList {
public:
    explicit MissingAssetList(std::string path);
    // Misses are logged again from here on; the file is closed.
    ~MissingAssetList();
    MissingAssetList(const MissingAssetList&) = delete;
    MissingAssetList& operator=(const MissingAssetList&) = delete;

    const std::string& path() const;
    std::size_t count() const;
    // False when the file could not be made.
    bool written() const;

private:
    struct File;
    // Shared with the report, which a worker thread may still be running when this list goes.
    std::shared_ptr<File> file_;
};
