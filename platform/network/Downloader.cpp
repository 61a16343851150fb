/*
 * Downloads files over HTTP with libcurl, one worker thread per task, and reports back through
 * callbacks posted to another queue. createDownloadFileTask starts a thread that executes run: the
 * body goes into a ".part" file, which is renamed to the target only after a complete, successful
 * transfer. Progress and the final result pass through post, which wraps them so that they do
 * nothing once the downloader is gone. Cancelling only changes shared counters and flags; a
 * running transfer notices at its next progress callback. The destructor raises those flags and
 * joins the workers, which use the downloader through a plain pointer.
 */
#include "platform/network/Downloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/scheduler/WorkInFlight.h"

namespace engine {

namespace {

const char* const kTag = "engine.downloader";

// A function-local static is built on first use, so a default poster can be set even during static
// initialisation elsewhere.
std::mutex& defaultPosterMutex() {
    static std::mutex m;
    return m;
}

Downloader::Poster& defaultPosterSlot() {
    static Downloader::Poster poster;
    return poster;
}

// libcurl's global set-up has to be done once before handles are used; call_once also makes
// downloaders being built on several threads wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void logError(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Error, kTag, text);
}

// The result is ignored, since this clean-up follows a failure that is already being reported.
void removeQuietly(const std::string& path) { disk::remove(path); }

// Where a redirect may lead: a download that began on https never drops to plain http.
const char* redirectProtocols(const std::string& url) {
    const bool secure = url.size() >= 8 && std::equal(url.begin(), url.begin() + 8, "https://", [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) == b;
                        });
    return secure ? "https" : "http,https";
}

}  // namespace

// What posted callbacks share with the downloader: they run only while it is alive.
struct Downloader::Shared {
    // Read by posted callbacks just before they use the downloader. It is a check and not a lock,
    // so the downloader has to be destroyed on the thread that runs its callbacks.
    std::atomic<bool> alive{true};
    // Raised by every cancelAll: a transfer started before stops, one started after does not.
    std::atomic<unsigned> cancelGeneration{0};
    std::atomic<bool> closing{false};
};

// One transfer's state on its worker thread.
struct Downloader::Worker {
    Downloader* self = nullptr;
    std::shared_ptr<const Task> task;
    // The value of cancelGeneration when the task was created; a difference means cancelAll was
    // called since.
    unsigned generation = 0;
    WorkInFlight* flight = nullptr;
    CURL* curl = nullptr;
    std::string partPath;
    int fd = -1;
    bool writeFailed = false;
    // The errno of the first failed write, saved because later calls may overwrite it before the
    // message is built.
    int writeError = 0;
    // Bytes already announced through progress callbacks; the next delta counts from here.
    int64_t reported = 0;
};

size_t Downloader::writeBody(char* data, size_t size, size_t count, void* user) {
    auto* worker = static_cast<Worker*>(user);
    size_t bytes = size * count;
    if (!disk::writeAll(worker->fd, data, bytes, worker->partPath)) {
        worker->writeFailed = true;
        worker->writeError = errno;
        return 0;  // makes libcurl stop with a write error
    }
    return bytes;
}

Downloader::Downloader() : Downloader(Options{}) {}

Downloader::Downloader(Options options, Poster poster)
    : options_(options), poster_(poster ? std::move(poster) : defaultPoster()), shared_(std::make_shared<Shared>()) {
    initCurlOnce();
}

Downloader::~Downloader() {
    // The flags go up before the joins: closing makes running transfers stop, and alive turns
    // callbacks still in the queue into no-ops.
    shared_->alive = false;
    shared_->closing = true;
    // The list is moved out so that the joins, which may take a while, happen without holding the
    // mutex.
    std::list<WorkerThread> workers;
    {
        std::lock_guard<std::mutex> lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& worker : workers) {
        worker.thread.join();
    }
}

// Affects downloaders built afterwards without a poster of their own; existing ones hold a copy of
// the poster they were given.
void Downloader::setDefaultPoster(Poster poster) {
    std::lock_guard<std::mutex> lock(defaultPosterMutex());
    defaultPosterSlot() = std::move(poster);
}

Downloader::Poster Downloader::defaultPoster() {
    std::lock_guard<std::mutex> lock(defaultPosterMutex());
    if (defaultPosterSlot()) {
        return defaultPosterSlot();
    }
    return [](std::function<void()> work) { runOnEngineThread(std::move(work)); };
}

void Downloader::cancelAll() {
    // Returns without waiting. Each transfer it stops still ends through finish with
    // Error::Cancelled.
    ++shared_->cancelGeneration;
}

bool Downloader::cancelled(const Worker& worker) const {
    // A task created at generation 3 is cancelled once the counter reaches 4, while a task created
    // after that records 4 and runs on.
    return shared_->closing || shared_->cancelGeneration != worker.generation;
}

// Joins the workers whose transfers are over, so a long-lived downloader does not pile up threads.
void Downloader::reapFinishedLocked() {
    // The caller must hold workersMutex_. Since done is set as a thread's last step, these joins
    // hardly wait.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<const Downloader::Task> Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier) {
    auto task = std::make_shared<Task>();
    task->id = nextTaskId_++;
    task->url = url;
    task->storagePath = storagePath;
    task->identifier = identifier;
    // Read on the calling thread, before the worker exists, so a cancelAll right after this call
    // covers the task even if its thread has not started running.
    const unsigned generation = shared_->cancelGeneration;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // In flight from here until its result is handed back.
    auto flight = std::make_shared<WorkInFlight>(WorkInFlight::begin());
    std::lock_guard<std::mutex> lock(workersMutex_);
    reapFinishedLocked();
    workers_.push_back(WorkerThread{std::thread([this, task, generation, done, flight] {
                                        run(task, generation, *flight);
                                        flight->end();
                                        *done = true;
                                    }),
                                    done});
    return task;
}

void Downloader::post(WorkInFlight& flight, std::function<void()> work, bool last) {
    if (!poster_) {
        logError("no engine queue to post a download callback to; dropped");
        flight.end();
        return;
    }
    // The callback holds its own reference to the shared state, because it may run after the
    // downloader has been destroyed; alive has to be readable before work touches this.
    std::shared_ptr<Shared> shared = shared_;
    auto guarded = [shared, work = std::move(work)] {
        if (shared->alive) {
            work();
        }
    };
    if (last) {
        flight.finish(std::move(guarded), poster_);
    } else {
        flight.post(std::move(guarded), poster_);
    }
}

// On the worker thread, from libcurl. Reports are spaced (every 1% of a known size, or 16 KiB) so a
// fast transfer does not flood the engine queue; the last one is always sent before the result.
bool Downloader::onTransferProgress(Worker& worker, int64_t total, int64_t now) {
    // Returning false makes the libcurl callback return 1, which ends the transfer with
    // CURLE_ABORTED_BY_CALLBACK; run looks for that code.
    if (cancelled(worker)) {
        return false;
    }
    long status = 0;
    // The status limits reports to 2xx answers, so the body of a redirect or an error page does
    // not count as progress.
    curl_easy_getinfo(worker.curl, CURLINFO_RESPONSE_CODE, &status);
    // For 1,000,000 bytes the step is 10,000. For 50 bytes the division gives 0, which is raised
    // to 1.
    const int64_t step = total > 0 ? std::max<int64_t>(1, total / 100) : 16 * 1024;
    if (status >= 200 && status <= 299 && now > worker.reported && (now - worker.reported >= step || now == total)) {
        postProgress(worker, now, total);
    }
    return true;
}

void Downloader::postProgress(Worker& worker, int64_t now, int64_t total) {
    // Taken before reported moves on, so the deltas of a task add up to the latest total received.
    int64_t delta = now - worker.reported;
    worker.reported = now;
    // The callback copies the task pointer and the numbers instead of using worker, which lives on
    // run's stack and may be gone by then.
    std::shared_ptr<const Task> task = worker.task;
    post(*worker.flight, [this, task, delta, now, total] {
        if (onTaskProgress) {
            onTaskProgress(*task, delta, now, total);
        }
    });
}

void Downloader::finish(WorkInFlight& flight, const std::shared_ptr<const Task>& task, Error error, int code,
                        const std::string& message, bool ok) {
    // Cancelled transfers are logged here as well, since they arrive with ok false.
    if (!ok) {
        logError("download failed: " + task->url + ": " + message);
    }
    post(
        flight,
        [this, task, error, code, message, ok] {
            if (ok && onFileTaskSuccess) {
                onFileTaskSuccess(*task);
            } else if (!ok && onTaskError) {
                onTaskError(*task, error, code, message);
            }
        },
        true);
}

// A target with a ".." segment could leave the folder the caller meant (names in it come from servers).
bool climbsOut(const std::string& path) {
    // Compares whole segments: "a/../b" is caught, while "a..b/c" passes. Using <= in the loop
    // lets an empty last segment, as after a trailing slash, be looked at and end the loop
    // normally.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

// Runs on the worker thread. Each way out calls finish once, so a task has one result, and each
// failure after the part file is opened removes that file.
void Downloader::run(std::shared_ptr<const Task> task, unsigned generation, WorkInFlight& flight) {
    if (task->storagePath.empty() || climbsOut(task->storagePath)) {
        finish(flight, task, Error::File, 0, "refused target path " + task->storagePath, false);
        return;
    }
    const std::string part = task->storagePath + ".part";
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(task->storagePath).parent_path();
    if (!parent.empty()) {
        // An error is not examined here: if the folder could not be made, opening the part file
        // below fails and is reported.
        std::filesystem::create_directories(parent, ec);
    }
    Worker worker{this, task, generation, &flight, nullptr, part, disk::openForWrite(part)};
    if (worker.fd < 0) {
        // errno is copied first, because building the message can change it.
        const int error = errno;
        finish(flight, task, Error::File, 0, "can not open " + part + ": " + std::strerror(error), false);
        return;
    }

    CURL* curl = curl_easy_init();
    worker.curl = curl;
    // libcurl keeps a pointer to this buffer, so it has to outlive the handle.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, task->url.c_str());
    // Without this, libcurl may use signals for timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(task->url));
    if (!options_.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());
        // With a certificate file given, the default certificate folder is switched off, leaving
        // that file in its place.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    // A transfer slower than 1 byte per second for the configured time is given up. There is no
    // limit on the total time, so a large file on a slow line can still finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedTimeSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &worker);
    // Progress callbacks are off by default in libcurl, and cancelling depends on them as much as
    // progress reports do.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The plus turns the lambda into a plain function pointer, which a variadic function such as
    // curl_easy_setopt needs.
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, +[](void* user, curl_off_t total, curl_off_t now, curl_off_t,
                                                          curl_off_t) -> int {
        auto* w = static_cast<Worker*>(user);
        return w->self->onTransferProgress(*w, total, now) ? 0 : 1;
    });
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &worker);

    CURLcode result = curl_easy_perform(curl);
    // The status and size are read before the clean-up, which frees the handle.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t total = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &total);
    curl_easy_cleanup(curl);
    // Only a body that reached the disk whole may be renamed into place.
    const bool arrived = result == CURLE_OK && status >= 200 && status <= 299;
    // Keeps the first error: if sync has failed, a failing close does not replace its errno.
    auto noteWriteError = [&worker] {
        if (!worker.writeFailed) worker.writeError = errno;
        worker.writeFailed = true;
    };
    // The data is flushed before the rename, so that the final name does not come to stand for
    // contents not yet on disk. A body that will be discarded skips this.
    if (arrived && !worker.writeFailed && !disk::sync(worker.fd, part)) noteWriteError();
    // The file is closed whatever happened, and a failure counts as a write error because closing
    // can bring out a delayed one.
    if (!disk::close(worker.fd, part)) noteWriteError();

    // The order matters. A failed write also makes libcurl return an error, so writeFailed is
    // tested before the general case to report the disk's reason. A cancel that comes after the
    // transfer has ended no longer stops the file from being put in place.
    if (result == CURLE_ABORTED_BY_CALLBACK && cancelled(worker)) {
        removeQuietly(part);
        finish(flight, task, Error::Cancelled, 0, "cancelled", false);
    } else if (worker.writeFailed) {
        removeQuietly(part);
        finish(flight, task, Error::File, 0, "can not write " + part + ": " + std::strerror(worker.writeError), false);
    } else if (result != CURLE_OK) {
        removeQuietly(part);
        // libcurl does not fill the buffer for each error, so the general text for the code is the
        // fallback.
        std::string text = errorText[0] ? errorText : curl_easy_strerror(result);
        finish(flight, task, Error::Transfer, static_cast<int>(result), text, false);
    } else if (!arrived) {
        removeQuietly(part);
        finish(flight, task, Error::HttpStatus, static_cast<int>(status), "HTTP status " + std::to_string(status), false);
    } else if (!disk::rename(part, task->storagePath)) {
        const int error = errno;
        removeQuietly(part);
        finish(flight, task, Error::File, 0, "can not rename " + part + ": " + std::strerror(error), false);
    } else {
        // Flushing the folder makes the new name itself last, not just the file's contents.
        disk::syncFolder(disk::folderOf(task->storagePath));
        // The new file may answer a name that was missing before.
        FileUtils::getInstance()->purgeCachedEntries();
        // Sends what the spacing of reports held back, ahead of the success callback. If the last
        // report stood at 49,152 of 50,000 bytes, this one has a delta of 848.
        if (total > worker.reported) {
            postProgress(worker, total, total);
        }
        // On success finish passes on only the task, so the error value and code given here are
        // not used.
        finish(flight, task, Error::Transfer, 0, "", true);
    }
}

}  // namespace engine
