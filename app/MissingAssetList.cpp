/*
 * Counts the engine's reports of missing assets and writes them to a file opened at the first
 * report. The callback given to the asset policy shares ownership of the state, so a report still
 * running when the list is destroyed finds a live object. One mutex guards the count, the file
 * handle and the failure flag.
 */
#include "app/MissingAssetList.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/log/SystemLog.h"
#include "platform/textures/AssetPolicy.h"

struct MissingAssetList::File {
    explicit File(std::string p) : path(std::move(p)) {}
    ~File() {
        if (out != nullptr) std::fclose(out);
    }

    void add(const std::string& kind, const std::string& name) {
        std::lock_guard lock(mutex);
        ++count;
        // A failed open is remembered, so it is tried and logged once; later misses go straight to
        // the system log.
        if (out == nullptr && !failed) open();
        const std::string line = "missing " + kind + ": " + name;
        if (out != nullptr) {
            std::fprintf(out, "%s\n", line.c_str());
        } else {
            engine::SystemLog::write(engine::SystemLog::Priority::Warn, "engine", line);
        }
    }

    // Runs with the mutex held by add(). The folder's error code is not examined: fopen decides
    // whether the list can be written.
    void open() {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        out = std::fopen(path.c_str(), "w");
        failed = out == nullptr;
        if (failed) {
            engine::SystemLog::write(engine::SystemLog::Priority::Error, "headless",
                                     "cannot write the list of missing assets to " + path);
        }
    }

    const std::string path;
    std::mutex mutex;
    std::FILE* out = nullptr;
    bool failed = false;
    std::size_t count = 0;
};

MissingAssetList::MissingAssetList(std::string path) : file_(std::make_shared<File>(std::move(path))) {
    engine::AssetPolicy::getInstance()->setMissReport(
        [file = file_](const std::string& kind, const std::string& name) { file->add(kind, name); });
}

MissingAssetList::~MissingAssetList() { engine::AssetPolicy::getInstance()->setMissReport(nullptr); }

const std::string& MissingAssetList::path() const { return file_->path; }

std::size_t MissingAssetList::count() const {
    std::lock_guard lock(file_->mutex);
    return file_->count;
}

// True before the first miss too, when no file has been tried yet.
bool MissingAssetList::written() const {
    std::lock_guard lock(file_->mutex);
    return !file_->failed;
}
