#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class Downloader;
}

// The download of one sale package from one mirror: the transfer, then the unpacking into its folder.
// Held by std::shared_ptr; it keeps itself alive until its result is in. Engine thread only.
class SalesDownloader : public std::enable_shared_from_this<SalesDownloader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using CompletedCallback = std::function<void(bool)>;

    SalesDownloader(ProgressCallback progress, CompletedCallback completed);
    ~SalesDownloader();

    // Fetches url into storePath + fileName ("<name>.zip") and unpacks it into storePath + "<name>/".
    // Progress: 0 to 90 for the transfer, 90 to 100 for the unpacking; completed gets the result.
    void download(const std::string& url, const std::string& fileName, const std::string& storePath);

    // Stops the transfer; completed(false) follows once it has let go of the zip file. An unpacking
    // already running ends as usual and reports its result.
    void cancel();

    // Under the lock: the callback, when one is set.
    void progress(float percent);
    void completed(bool ok);

private:
    void onTransferDone();
    void finish(bool ok);

    std::recursive_mutex mutex_;
    ProgressCallback progress_;
    CompletedCallback completed_;
    std::string zipPath_;
    std::string folder_;
    std::shared_ptr<engine::Downloader> downloader_;
    bool cancelled_ = false;
};
