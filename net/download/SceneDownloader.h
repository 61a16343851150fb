#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Downloader;
}

// The download of one scene or world package from its mirror list: each mirror in turn until one
// delivers a package that unpacks; then the version is read again from disk. Held by std::shared_ptr;
// the list of running downloaders and the transfer's callbacks keep it alive until it completes.
class SceneDownloader : public std::enable_shared_from_this<SceneDownloader> {
public:
    using ProgressCallback = std::function<void(float)>;
    using CompletedCallback = std::function<void(bool)>;

    // The running downloaders, at most one per scene id. The world views walk it to re-attach or
    // detach their callbacks.
    static std::list<std::shared_ptr<SceneDownloader>> s_workerList;

    SceneDownloader(int id, ProgressCallback progress, CompletedCallback completed);
    ~SceneDownloader();

    // Fetches urls in order into storePath + fileName and unpacks it into the package's folder under
    // storePath ("05SRC/"). Completes with false at once when there is no URL, when the file name is not
    // one plain path component, or when a download of the same id is already running.
    void download(const std::vector<std::string>& urls, const std::string& fileName, const std::string& storePath);

    // Under the lock: the callback, when one is set.
    void progress(float percent);
    void completed(bool ok);
    // Under the lock: a world view that comes back re-attaches its building.
    void setCallbacks(ProgressCallback progress, CompletedCallback completed);
    // Under the lock: drops both callbacks; the download goes on and still records its version.
    void cancelCallbacks();

    int sceneId() const { return sceneId_; }
    // Removes the first downloader of that id from the list.
    static void clearWorkWithID(int id);

private:
    void do_download();
    void reportProgress(float value);
    void onTransferFailed();
    void onTransferDone();
    void onUnzipFinished(bool ok);
    void finish(bool ok);

    const int sceneId_;
    // Recursive: a callback may re-attach or drop the callbacks.
    std::recursive_mutex mutex_;
    ProgressCallback progress_;
    CompletedCallback completed_;
    std::vector<std::string> mirrors_;
    int mirrorIndex_ = 0;
    float highestProgress_ = 0.0f;
    std::string fileName_;
    std::string storePath_;
    std::shared_ptr<engine::Downloader> downloader_;
};
