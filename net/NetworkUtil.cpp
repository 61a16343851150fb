/*
 * Walks a list of server roots in order and yields the first one for which a body-less request for
 * "hello" completes. check_asyn runs the walk on a detached thread and sends the result back
 * through the WorkInFlight token, while check_sync runs the same walk on the caller's thread. Both
 * go through probe, which completes each root with a slash and asks answers about it. The curl
 * handle that succeeded travels back up through `answered`, so its owner decides when the
 * connection closes.
 */
#include "net/NetworkUtil.h"

#include <curl/curl.h>

#include <chrono>
#include <thread>

#include "core/data/LocalData.h"
#include "core/log/logx.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/scheduler/WorkInFlight.h"

namespace {

constexpr int kTries = 3;
constexpr std::chrono::milliseconds kPause{100};

// Claiming every byte tells libcurl that the data was consumed; a smaller figure would abort the
// transfer with a write error.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

NetworkUtil::Probe NetworkUtil::startProbe = &NetworkUtil::check_asyn;

void NetworkUtil::check_asyn(const std::vector<std::string>& roots, int seconds, Callback callback) {
    // Done before the probe thread exists, because curl_easy_init would otherwise run the global
    // set-up itself on that thread. Repeated calls only raise libcurl's count.
    curl_global_init(CURL_GLOBAL_ALL);
    // Read here, on the engine thread, so the probe thread touches only its own copies.
    std::string caFile = LocalData::getInstance().caFilePath;
    // The capture list is evaluated on the calling thread, so begin() has run before the new
    // thread starts.
    std::thread([roots, seconds, callback = std::move(callback), caFile, flight = engine::WorkInFlight::begin()]() mutable {
        std::shared_ptr<void> answered;
        std::string found = probe(roots, seconds, caFile, answered);
        if (!callback) {
            logx::error("check url callback is null.");
            flight.end();
            return;
        }
        // Moved, not copied: whatever the callback holds is let go on the engine thread. The answering
        // transfer is closed after the report is on its way.
        flight.finish([callback = std::move(callback), found] { callback(found); });
    }).detach();
}

std::string NetworkUtil::check_sync(const std::vector<std::string>& roots, int seconds, const std::string& caFile) {
    std::shared_ptr<void> answered;
    return probe(roots, seconds, caFile, answered);
}

std::string NetworkUtil::probe(const std::vector<std::string>& roots, int seconds, const std::string& caFile,
                               std::shared_ptr<void>& answered) {
    for (std::string root : roots) {
        if (root.empty() || root.back() != '/') root += '/';
        if (answers(root, seconds, caFile, answered)) return root;
    }
    return "";
}

bool NetworkUtil::answers(const std::string& root, int seconds, const std::string& caFile,
                          std::shared_ptr<void>& answered) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        logx::error("curl easy init error.");
        return false;
    }
    // Frees the handle on every return path unless it is moved into `answered`.
    std::shared_ptr<void> handle(curl, &curl_easy_cleanup);
    const std::string url = root + "hello";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds));
    // The limit covers one attempt, connecting included. With seconds = 5 a silent root costs up
    // to 3 x 5 s plus two pauses of 100 ms, 15.2 s.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // This thread is not the process's main thread: time-outs must not use signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);

    CURLcode result = CURLE_OK;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        result = curl_easy_perform(curl);
        // CURLOPT_FAILONERROR is not set, so a 404 or 500 also ends as CURLE_OK.
        if (result == CURLE_OK) break;
        if (attempt < kTries) std::this_thread::sleep_for(kPause);
    }
    if (result != CURLE_OK) {
        logx::debug("Request url:%s failed:%s", root.c_str(), curl_easy_strerror(result));
        return false;
    }
    answered = std::move(handle);
    return true;
}
