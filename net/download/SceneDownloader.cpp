/*
 * Installs one scene package, trying the mirrors in order until one both transfers and unpacks.
 * download enters the object in s_workerList, which keeps it alive and allows one worker per scene
 * id; do_download then starts the transfer from the current mirror. A failed transfer or a failed
 * unpacking moves mirrorIndex_ on and starts again. When a mirror succeeds or none is left, finish
 * takes the worker off the list, refreshes the scene's version and reports the result.
 */
#include "net/download/SceneDownloader.h"

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "net/download/SceneDownloadFeedback.h"
#include "net/download/SourceManager.h"
#include "net/download/SourceUtil.h"
#include "net/download/UnzipTool.h"
#include "net/handlers/FeedbackHandler.h"
#include "platform/network/Downloader.h"
#include "platform/scheduler/Scheduler.h"

std::list<std::shared_ptr<SceneDownloader>> SceneDownloader::s_workerList;

namespace {

// The transfer is the first 90 percent, unpacking the last 10.
constexpr float kTransferShare = 90.0f;
constexpr float kUnpackShare = 10.0f;

const char* text(bool value) { return value ? "true" : "false"; }

}  // namespace

SceneDownloader::SceneDownloader(int id, ProgressCallback progress, CompletedCallback completed)
    : sceneId_(id), progress_(std::move(progress)), completed_(std::move(completed)) {}

SceneDownloader::~SceneDownloader() = default;

void SceneDownloader::download(const std::vector<std::string>& urls, const std::string& fileName,
                               const std::string& storePath) {
    // do_download indexes the list without a test, so an empty one must stop here.
    if (urls.empty()) {
        logx::error("urls is empty, filename:%s, storePath:%s", fileName.c_str(), storePath.c_str());
        completed(false);
        return;
    }
    if (!SourceUtil::isPlainName(fileName)) {
        logx::error("refused package file name:%s, storePath:%s", fileName.c_str(), storePath.c_str());
        completed(false);
        return;
    }
    // A second worker for the scene would unpack into the same folder. The refusal goes to the new
    // object's callback; the running worker is untouched.
    for (const auto& worker : s_workerList) {
        if (worker->sceneId() == sceneId_) {
            logx::error("insert scene download worker error, filename:%s, storePath:%s", fileName.c_str(),
                        storePath.c_str());
            completed(false);
            return;
        }
    }
    // Needs an object already held by a std::shared_ptr. From here on the list keeps it alive,
    // even if the caller lets go.
    s_workerList.push_back(shared_from_this());
    mirrors_ = urls;
    mirrorIndex_ = 0;
    highestProgress_ = 0.0f;
    fileName_ = fileName;
    storePath_ = storePath.empty() || storePath.back() == '/' ? storePath : storePath + "/";

    downloader_ = std::make_shared<engine::Downloader>();
    // A strong pointer would close a cycle, as this object owns the transfer that owns the
    // callbacks.
    std::weak_ptr<SceneDownloader> weak = weak_from_this();
    downloader_->onTaskProgress = [weak](const engine::Downloader::Task&, int64_t, int64_t received, int64_t expected) {
        auto self = weak.lock();
        if (self && expected > 0) self->reportProgress(static_cast<float>(received) * kTransferShare / expected);
    };
    downloader_->onFileTaskSuccess = [weak](const engine::Downloader::Task&) {
        if (auto self = weak.lock()) self->onTransferDone();
    };
    downloader_->onTaskError = [weak](const engine::Downloader::Task&, engine::Downloader::Error, int,
                                      const std::string&) {
        if (auto self = weak.lock()) self->onTransferFailed();
    };
    do_download();
}

void SceneDownloader::do_download() {
    // The index is in range: download refuses an empty list, and both retry paths test the raised
    // index before coming here.
    const std::string& url = mirrors_[mirrorIndex_];
    logx::debug("begin download:%s", url.c_str());
    downloader_->createDownloadFileTask(url, storePath_ + fileName_);
}

// A later mirror starts again from 0, but the building never shows less than it already did.
void SceneDownloader::reportProgress(float value) {
    // If the first mirror fails at 60, the second reports nothing until it passes 60. Equal values
    // are dropped too, and so is a first 0.
    if (value <= highestProgress_) return;
    highestProgress_ = value;
    progress(value);
}

void SceneDownloader::onTransferFailed() {
    logx::debug("download failed:%s", mirrors_[mirrorIndex_].c_str());
    // Raised first, then tested: with two mirrors the first failure moves 0 to 1 and tries again,
    // the second moves 1 to 2 and ends the download.
    if (++mirrorIndex_ < static_cast<int>(mirrors_.size())) {
        do_download();
        return;
    }
    finish(false);
}

void SceneDownloader::onTransferDone() {
    // Strong this time: the unpacking must find its object even if the worker leaves the list
    // meanwhile.
    std::shared_ptr<SceneDownloader> self = shared_from_this();
    auto tool = UnzipTool::create(
        [self](int done, int total, const std::string&) {
            // Starts where the transfer's share ends: 1 of 4 gives 1 * 10 / 4 + 90 = 92.5.
            if (total > 0) self->reportProgress(done * kUnpackShare / total + kTransferShare);
        },
        [self](bool ok, const std::string&) { self->onUnzipFinished(ok); });
    tool->unzip_async(storePath_ + fileName_, storePath_ + SourceManager::sceneFolderName(sceneId_), true);
}

void SceneDownloader::onUnzipFinished(bool ok) {
    logx::debug("unzip:%s succeed:%s", fileName_.c_str(), text(ok));
    // The index moves only on failure, since the && skips the increment when ok is true. An
    // archive that does not unpack costs a full transfer from the next mirror.
    if (!ok && ++mirrorIndex_ < static_cast<int>(mirrors_.size())) {
        do_download();
        return;
    }
    if (ok) {
        SceneDownloadFeedback report;
        report.scene = sceneId_;
        report.level = UserData::level;
        // Looked up before finish refreshes the scene's version: no entry yet means a first
        // install.
        report.download = SourceManager::localScenesVersion.count(sceneId_) == 0 ? 1 : 0;
        report.trydownload = 0;
        FeedbackHandler::send(report);
    }
    finish(ok);
}

void SceneDownloader::finish(bool ok) {
    // The list may hold the last other reference, so without this one clearWorkWithID could
    // destroy the object in mid-call.
    std::shared_ptr<SceneDownloader> self = shared_from_this();
    // Off the list before completed() runs, so that the callback can start a new download of the
    // same scene without being refused as a duplicate.
    clearWorkWithID(sceneId_);
    SourceManager::updateSceneVersion(sceneId_);
    completed(ok);
    // The transfer object may be inside its own callback now: let it go on the next frame.
    std::shared_ptr<engine::Downloader> downloader = std::move(downloader_);
    engine::runOnEngineThread([downloader] {});
}

void SceneDownloader::progress(float percent) {
    // Held while the callback runs, so another thread cannot swap it in the middle; being
    // recursive, the mutex lets the callback itself call setCallbacks or cancelCallbacks.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (progress_) progress_(percent);
}

void SceneDownloader::completed(bool ok) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (completed_) completed_(ok);
}

// Both change under one lock, so a running download never reports progress to one listener and its
// result to a half-replaced pair.
void SceneDownloader::setCallbacks(ProgressCallback progress, CompletedCallback completed) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    progress_ = std::move(progress);
    completed_ = std::move(completed);
}

// Silences the reports only: the transfer, the unpacking and finish carry on and find no callback
// to run.
void SceneDownloader::cancelCallbacks() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    progress_ = nullptr;
    completed_ = nullptr;
}

void SceneDownloader::clearWorkWithID(int id) {
    for (auto it = s_workerList.begin(); it != s_workerList.end(); ++it) {
        if ((*it)->sceneId() == id) {
            // The erase invalidates the iterator, so the loop must end here. One removal is enough
            // because download admits one worker per id; an unknown id changes nothing.
            s_workerList.erase(it);
            return;
        }
    }
}
