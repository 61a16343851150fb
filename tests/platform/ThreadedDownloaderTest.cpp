/*
 * Runs Downloader against an HTTP server on the loopback address whose routes succeed, answer 404,
 * break off or stall. Worker threads post their callbacks into EngineQueue, and nothing is
 * reported until the test thread runs them through runUntil(). The fixture's callbacks therefore
 * fill finished, errors and progress on the test thread, and those need no lock. Both outcomes add
 * to finished, so a test waits for that and then looks at errors. The last two tests give no
 * poster and step the engine instead.
 */
#include "platform/network/Downloader.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/WorkInFlight.h"
#include "platform/testing/DiskFaults.h"
#include "platform/testing/EngineDriver.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::Downloader;

// Stands in for the engine thread: workers post here, the test runs what arrived.
class EngineQueue {
public:
    // The returned function keeps a pointer to this queue and is called from worker threads, so
    // the queue must outlive every downloader that holds it.
    Downloader::Poster poster() {
        return [this](std::function<void()> work) {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(work));
            ready_.notify_all();
        };
    }

    // Runs posted work on this thread until done() holds; a bounded wait, never a fixed sleep.
    bool runUntil(const std::function<bool()>& done) {
        // One deadline covers the whole call, not each item. Work already waiting is still run
        // after it; false is returned only when the time is up with the queue empty and done() not
        // yet true.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!ready_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
                    return false;
                }
                // The item is moved out under the lock but run after it is released, so that
                // workers can go on posting and the work may itself use the queue without a
                // deadlock.
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
        return true;
    }

    size_t pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// The alphabet repeats every 26 bytes. A 64 KB chunk is 65536 bytes, which leaves 16 over, so a
// chunk that is lost or written twice shifts the letters and the comparison fails.
std::string payload(size_t size) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 26);
    return out;
}

class ThreadedDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SystemLog::setCapturing(true);
        server.Get("/package.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/zip");
        });
        server.Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Promises the whole body, sends a part, then drops the connection.
        server.Get("/cut.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(body.size(), "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // With a body of 307200 bytes the first call sends
                                         // 153600; the second starts at that offset and returns
                                         // false, which ends the response short of the promised
                                         // length.
                                         if (offset >= body.size() / 2) {
                                             return false;
                                         }
                                         sink.write(body.data(), body.size() / 2);
                                         return true;
                                     });
        });
        // Sends a first part, then holds the rest back until the test lets it go (bounded wait).
        server.Get("/held.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(body.size(), "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first chunk goes out at once so that the client can
                                         // report progress. Later calls wait, and once released is
                                         // set they pass straight through.
                                         if (offset > 0) {
                                             std::unique_lock<std::mutex> lock(holdMutex);
                                             holdReleased.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
                                         }
                                         // The body goes out as four chunks of 65536 bytes and a
                                         // last one of 45056.
                                         const size_t chunk = std::min<size_t>(64 * 1024, body.size() - offset);
                                         sink.write(body.data() + offset, chunk);
                                         return true;
                                     });
        });
        // Binding comes before the server thread starts, so the port is known by the time url() is
        // used.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the server runs would be missed and leave it listening: wait until it runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(server.is_running());
        downloader = std::make_unique<Downloader>(Downloader::Options{}, queue.poster());
        downloader->onTaskProgress = [this](const Downloader::Task&, int64_t delta, int64_t received, int64_t total) {
            progress.push_back({delta, received, total});
        };
        downloader->onFileTaskSuccess = [this](const Downloader::Task& task) { finished.push_back(task.identifier); };
        downloader->onTaskError = [this](const Downloader::Task& task, Downloader::Error error, int code,
                                         const std::string&) {
            finished.push_back(task.identifier);
            errors.push_back({error, code});
        };
    }

    void TearDown() override {
        // The order matters: a held response must be let go first, or the server would sit in its
        // wait for up to ten seconds. The downloader then finishes its workers while the server
        // can still answer them, and the server thread is joined last because a std::thread must
        // not be destroyed while joinable.
        release();
        downloader.reset();
        server.stop();
        serverThread.join();
        engine::SystemLog::setCapturing(false);
        engine::FileUtils::resetInstance();
    }

    void release() {
        // The flag changes under the lock so that a handler which has just tested it and is about
        // to sleep cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(holdMutex);
        released = true;
        holdReleased.notify_all();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    struct Progress {
        int64_t delta, received, total;
    };
    // The meaning of code depends on error: an HTTP status for HttpStatus, a curl result for
    // Transfer.
    struct Failure {
        Downloader::Error error;
        int code;
    };

    // Server threads read this without a lock, which works because it is const and is declared
    // before the server, so it is destroyed after it.
    const std::string body = payload(300 * 1024);
    lvtest::ScratchFolder folder;
    httplib::Server server;
    int port = 0;
    std::thread serverThread;
    // Declared before downloader, so it is destroyed later and the poster never points at a dead
    // queue.
    EngineQueue queue;
    std::unique_ptr<Downloader> downloader;
    std::vector<Progress> progress;
    std::vector<std::string> finished;
    std::vector<Failure> errors;
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    bool released = false;
};

TEST_F(ThreadedDownloaderTest, DownloadsTheFileReportingProgressOnTheEngineThreadThenSuccess) {
    // Neither download nor sales exists yet; the downloader has to create the folders on the way
    // to the target.
    std::string target = folder / "download/sales/pack.zip";
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(folder / "download");
    // Asks before the file is there, so that a remembered miss would spoil the same lookup after
    // the download.
    EXPECT_FALSE(files->isFileExist("sales/pack.zip"));
    auto task = downloader->createDownloadFileTask(url("/package.zip"), target, "pack");
    EXPECT_EQ(task->url, url("/package.zip"));
    EXPECT_TRUE(finished.empty());  // nothing is called back from inside the call

    ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(finished, std::vector<std::string>{"pack"});
    EXPECT_EQ(lvtest::ScratchFolder::read(target), body);
    EXPECT_FALSE(exists(target + ".part"));
    // Found by name at once, though it was missing when last asked for.
    EXPECT_TRUE(files->isFileExist("sales/pack.zip"));

    ASSERT_FALSE(progress.empty());
    int64_t sum = 0;
    int64_t last = 0;
    for (const auto& p : progress) {
        // Each report must bring new bytes, the first one included, since last starts at 0. The
        // deltas add up to the body size, so none is lost or counted twice.
        EXPECT_GT(p.received, last);
        EXPECT_EQ(p.total, static_cast<int64_t>(body.size()));
        sum += p.delta;
        last = p.received;
    }
    EXPECT_EQ(sum, static_cast<int64_t>(body.size()));
    EXPECT_EQ(last, static_cast<int64_t>(body.size()));
}

TEST_F(ThreadedDownloaderTest, FailuresReportAnErrorAndLeaveNoFileAtTheTarget) {
    // A port that nobody listens on: bound, then closed again.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays zero, which asks the system to pick a free one; getsockname() then reads back
    // which it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/package.zip";

    const struct {
        const char* name;
        std::string url;
        Downloader::Error error;
        int code;
    } cases[] = {
        {"not found", url("/missing.zip"), Downloader::Error::HttpStatus, 404},
        {"refused", refused, Downloader::Error::Transfer, 7},  // CURLE_COULDNT_CONNECT
        {"cut", url("/cut.zip"), Downloader::Error::Transfer, 18},  // CURLE_PARTIAL_FILE
        {"not a web address", "file:///etc/passwd", Downloader::Error::Transfer, 1},  // CURLE_UNSUPPORTED_PROTOCOL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the wait below ends as soon as finished holds anything,
        // and an entry from the previous case would end it early.
        finished.clear();
        errors.clear();
        std::string target = folder / (std::string(c.name) + ".zip");
        downloader->createDownloadFileTask(c.url, target, c.name);
        ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].error, c.error);
        EXPECT_EQ(errors[0].code, c.code);
        // For the 404 this also means that the text of the error page is not saved as if it were
        // the file.
        EXPECT_FALSE(exists(target));
        EXPECT_FALSE(exists(target + ".part"));
    }
}

TEST_F(ThreadedDownloaderTest, ATargetThatClimbsOutOfItsFolderIsRefused) {
    // The folder is made so that the path would really resolve, to escaped.zip directly in the
    // scratch folder. The refusal therefore comes from the climb and not from a missing directory.
    std::filesystem::create_directories(folder / "download/game");
    downloader->createDownloadFileTask(url("/package.zip"), folder / "download/game/../../escaped.zip", "escape");
    ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, Downloader::Error::File);
    EXPECT_FALSE(exists(folder / "escaped.zip"));
    EXPECT_FALSE(exists(folder / "escaped.zip.part"));
}

TEST_F(ThreadedDownloaderTest, AFailedDownloadKeepsTheOlderFileAtTheTarget) {
    // The cut transfer delivers half of its body before it fails, so this text survives only if
    // those bytes are kept away from the target until the download is complete.
    std::string target = folder.write("old.zip", "previous");
    downloader->createDownloadFileTask(url("/cut.zip"), target, "again");
    ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(lvtest::ScratchFolder::read(target), "previous");
}

TEST_F(ThreadedDownloaderTest, ADownloadWhoseDiskWritesFailedIsNeverInstalled) {
    using engine::disk::Call;
    struct Case {
        const char* what;
        Call call;
        int nth;  // the first failing call of its kind on the file
        bool older;  // an older file waits at the target
    };
    // Failing the third write lets two succeed, so there is a partly written file to clean up. The
    // cases with an older file check that it is kept, the others that nothing appears at the
    // target.
    const Case cases[] = {
        {"opening the file", Call::Open, 1, true},
        {"a write half-way", Call::Write, 3, true},
        {"a write half-way, nothing there before", Call::Write, 3, false},
        {"the sync", Call::Sync, 1, true},
        {"the close", Call::Close, 1, false},
        {"the rename", Call::Rename, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        finished.clear();
        errors.clear();
        const std::string target = folder / "disk.zip";
        // The previous case may have left its older file here, which would hide a wrong result in
        // a case that expects no file.
        std::filesystem::remove(target);
        if (c.older) folder.write("disk.zip", "previous");
        // Lives for one round of the loop, so the next case starts with a working disk.
        engine::testing::DiskFault fault(c.call, "disk.zip", ENOSPC, c.nth);
        downloader->createDownloadFileTask(url("/package.zip"), target, "disk");
        ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
        // Exactly one failure: after the first failed call the downloader gives up and does not
        // try the same kind of call again.
        EXPECT_EQ(fault.failed(), 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].error, Downloader::Error::File);
        if (c.older) {
            EXPECT_EQ(lvtest::ScratchFolder::read(target), "previous");
        } else {
            EXPECT_FALSE(exists(target));
        }
        EXPECT_FALSE(exists(target + ".part"));
    }
}

TEST_F(ThreadedDownloaderTest, CancellingStopsTheRunningTransferButNotTheNextOne) {
    std::string target = folder / "held.zip";
    downloader->createDownloadFileTask(url("/held.zip"), target, "held");
    // A first progress report proves that the transfer is running. The server then holds back the
    // rest, so the transfer cannot finish before it is cancelled.
    ASSERT_TRUE(queue.runUntil([&] { return !progress.empty(); }));
    downloader->cancelAll();
    release();
    ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, Downloader::Error::Cancelled);
    EXPECT_FALSE(exists(target));
    EXPECT_FALSE(exists(target + ".part"));

    finished.clear();
    errors.clear();
    // Reuses the same downloader and target: cancelling ends the work under way but leaves nothing
    // set that would stop a later task.
    downloader->createDownloadFileTask(url("/package.zip"), target, "after");
    ASSERT_TRUE(queue.runUntil([&] { return !finished.empty(); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(exists(target));
}

TEST_F(ThreadedDownloaderTest, CallbacksStillQueuedWhenTheDownloaderGoesAreDropped) {
    downloader->createDownloadFileTask(url("/package.zip"), folder / "a.zip", "a");
    downloader->createDownloadFileTask(url("/missing.zip"), folder / "b.zip", "b");
    // Destroying the downloader waits for its workers; what they posted must not call back into it.
    downloader.reset();
    // Makes sure that there is something to drop; with an empty queue the checks below would pass
    // without testing anything. The workers have ended, so the number can only fall from here.
    EXPECT_GT(queue.pending(), 0u);
    ASSERT_TRUE(queue.runUntil([&] { return queue.pending() == 0; }));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(progress.empty());
}

TEST_F(ThreadedDownloaderTest, WithoutAPosterTheResultArrivesInAnEngineFrameStep) {
    // Makes this thread the engine thread, the one that steps frames and so receives the
    // callbacks.
    engine::testing::resetEngine();
    Downloader engineDownloader;
    bool done = false;
    std::thread::id calledOn;
    engineDownloader.onFileTaskSuccess = [&](const Downloader::Task&) {
        done = true;
        calledOn = std::this_thread::get_id();
    };
    engineDownloader.createDownloadFileTask(url("/package.zip"), folder / "engine.zip");
    ASSERT_TRUE(engine::testing::stepUntil([&] { return done; }));
    // The callback runs inside the frame step on this very thread, which is also why done can be a
    // plain bool.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(lvtest::ScratchFolder::read(folder / "engine.zip"), body);
    engine::testing::resetEngine();
}

// A fast headless run steps no frame while a download is in flight and gets its reports together.
TEST_F(ThreadedDownloaderTest, ADownloadIsInFlightUntilItsResultIsHandedBackAndHeldReportsComeTogether) {
    engine::testing::resetEngine();
    // Reports are kept back until a frame is stepped, instead of arriving one by one. The switch
    // is global, so it is turned off again below.
    engine::WorkInFlight::holdHandBacks(true);
    Downloader engineDownloader;
    std::vector<std::string> seen;
    engineDownloader.onTaskProgress = [&](const Downloader::Task&, int64_t, int64_t, int64_t) { seen.push_back("progress"); };
    engineDownloader.onFileTaskSuccess = [&](const Downloader::Task&) { seen.push_back("done"); };
    // The count is compared with this starting value, not with zero, so work already counted
    // elsewhere does not matter.
    const int idle = engine::WorkInFlight::count();
    engineDownloader.createDownloadFileTask(url("/package.zip"), folder / "held.zip");
    EXPECT_EQ(engine::WorkInFlight::count(), idle + 1);
    // Waits without stepping a frame. The download stops counting as in flight once its result is
    // handed over, even though no callback has run yet.
    ASSERT_TRUE(engine::WorkInFlight::waitUntilIdle(std::chrono::steady_clock::now() + std::chrono::seconds(20)));
    EXPECT_TRUE(seen.empty());
    engine::testing::stepFrames(1);
    engine::WorkInFlight::holdHandBacks(false);
    ASSERT_FALSE(seen.empty());
    // One frame delivers all the held reports in the order they were made, so success comes after
    // any progress and only once.
    EXPECT_EQ(seen.back(), "done");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "done"), 1);
    engine::testing::resetEngine();
}

}  // namespace
