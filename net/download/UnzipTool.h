#pragma once

#include <functional>
#include <set>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

// Unpacks one content package (a zip file) into its package folder. The entries are written into a
// staging folder beside the target first; the target is replaced by the staging folder only when every
// entry has been written and synced and the package record is there, so a failed or partial unpack
// leaves the installed package exactly as it was. Entries that would leave the folder (absolute or
// drive-letter names, ".." segments) and symbolic-link entries fail the whole unpack.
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

    static boost::shared_ptr<UnzipTool> create(ProgressCallback progress = {}, FinishedCallback finished = {});

    // Puts back package folders that an unpack cut short left aside (killed between moving the old
    // folder out of the way and moving the new one in), and clears the staging and backup folders such
    // runs left. Call at launch for each folder that holds package folders, before any unpack starts.
    static void restoreInterrupted(const std::string& packagesFolder);

    // destDir is the package folder (with or without a final "/"). When removeAfter is set the zip file
    // is deleted afterwards, whatever the result.
    bool unzip_sync(const std::string& zipPath, const std::string& destDir, bool removeAfter);
    // The same on a new detached thread; the result arrives through the finished callback.
    void unzip_async(const std::string& zipPath, const std::string& destDir, bool removeAfter);

    // The message of the last run (valid once unzip_sync has returned or finished has been called).
    const std::string& message() const { return message_; }

private:
    UnzipTool(ProgressCallback progress, FinishedCallback finished);

    bool unpack(const std::string& zipPath, const std::string& stagingDir);
    bool makeFolder(const std::string& folder, const std::string& stagingDir);
    bool install(const std::string& stagingDir, const std::string& destDir);
    void postProgress(int done, int total, const std::string& name) const;
    void postFinished(bool ok) const;

    ProgressCallback progress_;
    FinishedCallback finished_;
    std::string message_;
    // The folders of the running unpack, synced before it is moved into place.
    std::set<std::string> folders_;
};
