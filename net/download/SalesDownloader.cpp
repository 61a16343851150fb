/*
 * Fetches one sale zip, unpacks it and reports progress on a single scale for both phases.
 * download checks the names, builds the paths and starts the transfer; its success leads to
 * onTransferDone, which starts the unpacking, and errors and results meet in finish. The
 * transfer's callbacks own this object while it owns the transfer, a cycle that finish breaks. The
 * object must therefore already be held by a std::shared_ptr when download is called.
 */
#include "net/download/SalesDownloader.h"

#include "core/log/logx.h"
#include "net/download/SourceUtil.h"
#include "net/download/UnzipTool.h"
#include "platform/files/FileUtils.h"
#include "platform/network/Downloader.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr float kTransferShare = 90.0f;
constexpr float kUnpackShare = 10.0f;
constexpr const char* kZipSuffix = ".zip";

std::string packageName(const std::string& fileName) {
    const std::string suffix = kZipSuffix;
    // Strictly longer, so a bare ".zip" is not cut down to an empty name. "gift.zip" gives "gift";
    // a name without the suffix comes back unchanged.
    if (fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return fileName.substr(0, fileName.size() - suffix.size());
    }
    return fileName;
}

}  // namespace

SalesDownloader::SalesDownloader(ProgressCallback progress, CompletedCallback completed)
    : progress_(std::move(progress)), completed_(std::move(completed)) {}

SalesDownloader::~SalesDownloader() = default;

void SalesDownloader::download(const std::string& url, const std::string& fileName, const std::string& storePath) {
    const std::string name = packageName(fileName);
    // Both forms are tested because cutting the suffix makes a new name: "...zip" would leave
    // "..", the folder above the store path.
    if (!SourceUtil::isPlainName(fileName) || !SourceUtil::isPlainName(name)) {
        logx::error("refused sale file name:%s, storePath:%s", fileName.c_str(), storePath.c_str());
        completed(false);
        return;
    }
    // An empty path stays empty, since adding a slash would turn it into the file system root.
    const std::string root = storePath.empty() || storePath.back() == '/' ? storePath : storePath + "/";
    zipPath_ = root + fileName;
    folder_ = root + name;

    // The transfer's callbacks hold this object until finish() lets the transfer go.
    std::shared_ptr<SalesDownloader> self = shared_from_this();
    downloader_ = std::make_shared<engine::Downloader>();
    downloader_->onTaskProgress = [self](const engine::Downloader::Task&, int64_t, int64_t received, int64_t expected) {
        // The total can be unknown, and dividing by it must wait until it is positive. 30 of 60
        // bytes report 45.
        if (expected > 0) self->progress(static_cast<float>(received) * kTransferShare / expected);
    };
    downloader_->onFileTaskSuccess = [self](const engine::Downloader::Task&) { self->onTransferDone(); };
    downloader_->onTaskError = [self](const engine::Downloader::Task& task, engine::Downloader::Error, int,
                                      const std::string&) {
        logx::debug("download failed:%s", task.url.c_str());
        self->finish(false);
    };
    downloader_->createDownloadFileTask(url, zipPath_);
}

void SalesDownloader::cancel() {
    // Set even when no transfer is left to stop, because onTransferDone reads it before it starts
    // the unpacking.
    cancelled_ = true;
    if (downloader_) downloader_->cancelAll();
}

void SalesDownloader::onTransferDone() {
    if (cancelled_) {
        // The whole file came in just before the cancel: nobody wants it unpacked now.
        engine::FileUtils::getInstance()->removeFile(zipPath_);
        finish(false);
        return;
    }
    // The tool's callbacks hold this object through the unpacking, whatever happens to the other
    // owners.
    std::shared_ptr<SalesDownloader> self = shared_from_this();
    auto tool = UnzipTool::create(
        [self](int done, int total, const std::string&) {
            // The product is a float, so nothing is cut off: 3 of 6 gives 3 * 10 / 6 + 90 = 95.
            if (total > 0) self->progress(done * kUnpackShare / total + kTransferShare);
        },
        [self](bool ok, const std::string&) { self->finish(ok); });
    tool->unzip_async(zipPath_, folder_, true);
}

void SalesDownloader::finish(bool ok) {
    // Giving up the transfer can free the callbacks that hold this object, so a local reference
    // keeps it alive through completed().
    std::shared_ptr<SalesDownloader> self = shared_from_this();
    // The transfer may be inside its own callback now: let it go on the next frame.
    std::shared_ptr<engine::Downloader> downloader = std::move(downloader_);
    engine::runOnEngineThread([downloader] {});
    completed(ok);
}

void SalesDownloader::progress(float percent) {
    // The callback runs with the lock held; the mutex is recursive so that it may call back into
    // this object on the same thread.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (progress_) progress_(percent);
}

void SalesDownloader::completed(bool ok) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (completed_) completed_(ok);
}
