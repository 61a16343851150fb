#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WorkInFlight;

// Asynchronous file download. Each task runs one libcurl transfer on a worker thread; progress and the
// result are posted to the engine thread, where the callbacks run. The body is written to
// "<target>.part", synced and renamed to the target only once the whole file has arrived with a good
// HTTP status and every write reached the disk, so a failed or cut transfer never leaves a file at the
// target (an older file there is kept). A download that starts on https follows redirects to https only.
class Downloader {
public:
    struct Task {
        int id = 0;
        std::string url;
        std::string storagePath;  // the target file
        std::string identifier;   // the caller's own tag
    };

    // Errors passed to onTaskError.
    enum class Error { Transfer, HttpStatus, File, Cancelled };

    struct Options {
        long connectTimeoutSeconds = 30;
        // A transfer slower than 1 byte/s for this long is given up.
        long lowSpeedTimeSeconds = 60;
        // The only authority https servers are checked against; empty for the system's authorities.
        std::string caFile;
    };

    // How work reaches the engine thread. The default posts to the engine scheduler's queue, which the
    // director runs at the start of each frame step.
    using Poster = std::function<void(std::function<void()>)>;

    // Called on the engine thread. bytesReceived is what arrived since the last report; totalExpected is
    // 0 while the server has not said.
    std::function<void(const Task& task, int64_t bytesReceived, int64_t totalReceived, int64_t totalExpected)>
        onTaskProgress;
    std::function<void(const Task& task)> onFileTaskSuccess;
    // errorCode: the libcurl result for Error::Transfer, the HTTP status for Error::HttpStatus, else 0.
    std::function<void(const Task& task, Error error, int errorCode, const std::string& message)> onTaskError;

    Downloader();
    explicit Downloader(Options options, Poster poster = nullptr);
    // Cancels every running transfer and waits for the workers; callbacks not yet run are dropped.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Starts the transfer; the task's callbacks arrive later on the engine thread, never from inside this call.
    // A target path with a ".." segment is refused (Error::File) without any transfer.
    std::shared_ptr<const Task> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                       const std::string& identifier = "");
    // Stops every transfer running now; each reports Error::Cancelled. Later tasks run as usual.
    void cancelAll();

    // The poster of downloaders made without one; null puts back the engine scheduler's queue.
    static void setDefaultPoster(Poster poster);
    static Poster defaultPoster();

private:
    struct Shared;
    struct Worker;

    static size_t writeBody(char* data, size_t size, size_t count, void* user);
    struct WorkerThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void run(std::shared_ptr<const Task> task, unsigned generation, WorkInFlight& flight);
    bool cancelled(const Worker& worker) const;
    void reapFinishedLocked();
    // Hands work to the engine thread as part of the task's work in flight; the last post ends it.
    void post(WorkInFlight& flight, std::function<void()> work, bool last = false);
    bool onTransferProgress(Worker& worker, int64_t total, int64_t now);
    void postProgress(Worker& worker, int64_t now, int64_t total);
    void finish(WorkInFlight& flight, const std::shared_ptr<const Task>& task, Error error, int code,
                const std::string& message, bool ok);

    Options options_;
    Poster poster_;
    std::shared_ptr<Shared> shared_;
    std::mutex workersMutex_;
    std::list<WorkerThread> workers_;
    int nextTaskId_ = 1;
};

}  // namespace engine
