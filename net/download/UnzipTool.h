#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "platform/scheduler/WorkInFlight.h"

// Unpacks one content package (a zip file) into its package folder. The entries are written into a
// staging folder beside the target first; the target is replaced by the staging folder only when every
// entry has been written and synced and the package record is there, so a failed or partial unpack
// leaves the installed package exactly as it was. Entries that would leave the folder (absolute or
// drive-letter names, ".." segments) and symbolic-link entries fail the whole unpack, and so does a
// package that would unpack to more than its limits allow (see Limits).
//
// Every callback runs on the engine thread. The unpacking thread of unzip_async holds a shared pointer
// to the tool until it ends.
class UnzipTool : public boost::enable_shared_from_this<UnzipTool> {
public:
    // Files done, files in the archive, the entry's name.
    using ProgressCallback = std::function<void(int, int, const std::string&)>;
    // Result, message text (empty on success).
    using FinishedCallback = std::function<void(bool, const std::string&)>;

    // The file every package folder must hold before it is moved into place.
    static constexpr const char* kRecordFile = "version.json";

    // How much one package may unpack to. A venue's art is some hundreds of files and some tens of
    // megabytes, a world's somewhat more; the limits leave that room many times over and still refuse
    // a small download made to fill the device. Each is checked against the entry headers before
    // anything is written, and the bytes are counted while writing, since headers can lie.
    struct Limits {
        // Far beyond any real package, and still quick to list and write.
        static constexpr std::uint64_t kMaxEntries = 10000;
        // The largest real files are music tracks and sprite sheets of a few megabytes.
        static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;
        // Ten times a venue-sized package.
        static constexpr std::uint64_t kMaxTotalBytes = 512ull << 20;
        // Unpacked bytes per byte of zip. Pictures and sounds hardly shrink in a zip and text shrinks
        // about tenfold; deflate can reach a thousandfold only on data no package needs.
        static constexpr std::uint64_t kMaxRatio = 100;
        // Below this a package is never refused for its ratio: a few text files may shrink beyond
        // any ratio and still be harmless.
        static constexpr std::uint64_t kRatioFreeBytes = 1ull << 20;
        // Free space an unpack must leave on the target's file system, so the game's saves and logs
        // and the device itself keep working.
        static constexpr std::uint64_t kMinFreeBytes = 64ull << 20;

        std::uint64_t maxEntries = kMaxEntries;
        std::uint64_t maxEntryBytes = kMaxEntryBytes;
        std::uint64_t maxTotalBytes = kMaxTotalBytes;
        std::uint64_t maxRatio = kMaxRatio;
        std::uint64_t ratioFreeBytes = kRatioFreeBytes;
        std::uint64_t minFreeBytes = kMinFreeBytes;
    };

    static boost::shared_ptr<UnzipTool> create(ProgressCallback progress = {}, FinishedCallback finished = {});

    // Puts back package folders that an unpack cut short left aside (killed between moving the old
    // folder out of the way and moving the new one in), and clears the staging and backup folders such
    // runs left. Call at launch for each folder that holds package folders, before any unpack starts.
    static void restoreInterrupted(const std::string& packagesFolder);

    // Replaces the default limits (before a run starts).
    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    // destDir is the package folder (with or without a final "/"). When removeAfter is set the zip file
    // is deleted afterwards, whatever the result.
    bool unzip_sync(const std::string& zipPath, const std::string& destDir, bool removeAfter);
    // The same on a new detached thread; the result arrives through the finished callback.
    void unzip_async(const std::string& zipPath, const std::string& destDir, bool removeAfter);

    // The message of the last run (valid once unzip_sync has returned or finished has been called).
    const std::string& message() const { return message_; }

private:
    UnzipTool(ProgressCallback progress, FinishedCallback finished);

    bool unpack(const std::string& zipPath, const std::string& stagingDir, const std::string& parent);
    bool checkSizes(void* zip, const std::string& zipPath, const std::string& parent, std::uint64_t& declared);
    bool makeFolder(const std::string& folder, const std::string& stagingDir);
    bool install(const std::string& stagingDir, const std::string& destDir);
    void postProgress(int done, int total, const std::string& name) const;
    void postFinished(bool ok) const;

    ProgressCallback progress_;
    FinishedCallback finished_;
    Limits limits_;
    std::string message_;
    // The folders of the running unpack, synced before it is moved into place.
    std::set<std::string> folders_;
    // The unpack of unzip_async, in flight until its thread ends.
    engine::WorkInFlight flight_;
};
