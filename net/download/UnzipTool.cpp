#include "net/download/UnzipTool.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/log/logx.h"
#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"

namespace disk = engine::disk;

namespace {

constexpr size_t kBlockSize = 8192;
constexpr size_t kMaxNameLength = 511;
// The host system recorded in the high byte of "version made by" for archives made on Unix.
constexpr unsigned long kHostUnix = 3;
// Beside a package folder "05SRC": ".05SRC.unpack" while it is being unpacked, ".05SRC.old" (the
// installed folder) while the new one is moved in.
constexpr const char* kStagingSuffix = ".unpack";
constexpr const char* kBackupSuffix = ".old";
// Files synced at once at the end of an unpack.
constexpr size_t kSyncThreads = 4;

std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/a/b/05SRC" -> "/a/b/" and "05SRC".
void splitFolder(const std::string& dir, std::string& parent, std::string& base) {
    std::string path = withoutSlash(dir);
    size_t slash = path.find_last_of('/');
    parent = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stagingOf(const std::string& parent, const std::string& base) {
    return parent + "." + base + kStagingSuffix + "/";
}
std::string backupOf(const std::string& parent, const std::string& base) {
    return parent + "." + base + kBackupSuffix;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An entry name may only name something inside the destination: relative, no drive letter, no ".."
// segment. Backslashes count as separators, since some archivers write them.
bool isInsideName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool isLinkEntry(const unz_file_info64& info) {
    unsigned long mode = (info.external_fa >> 16) & 0xFFFF;
    return (info.version >> 8) == kHostUnix && (mode & S_IFMT) == S_IFLNK;
}

std::string format(const char* pattern, const std::string& text, int code = 0) {
    std::vector<char> buffer(pattern ? std::char_traits<char>::length(pattern) + text.size() + 32 : 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, text.c_str(), code);
    return buffer.data();
}

std::string bytes(std::uint64_t count) { return std::to_string(count) + " bytes"; }

// The header of the entry the zip stands on, with its name checked. False with `message` set when it
// does not read or names something outside the destination.
bool readEntry(void* zip, unz_file_info64& info, std::string& name, std::string& message) {
    char nameBuffer[kMaxNameLength + 1] = {};
    info = unz_file_info64{};
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof(nameBuffer), nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename > kMaxNameLength) {
        message = "can not read file info";
        return false;
    }
    name.assign(nameBuffer, info.size_filename);
    if (!isInsideName(name) || name.find('\0') != std::string::npos || isLinkEntry(info)) {
        message = format("can not open file %s", name);
        return false;
    }
    return true;
}

// Moves back a package folder left aside by an install that did not finish, or drops the backup when
// the new folder made it into place. False when the folder is still aside.
bool restoreBackup(const std::string& parent, const std::string& base) {
    const std::string backup = backupOf(parent, base);
    const std::string target = parent + base;
    std::error_code ec;
    if (!std::filesystem::is_directory(backup, ec)) return true;
    auto* files = engine::FileUtils::getInstance();
    if (std::filesystem::exists(target, ec)) {
        files->removeDirectory(backup);
        return true;
    }
    if (!disk::rename(backup, target)) {
        logx::error("can not put back %s from %s: %s", target.c_str(), backup.c_str(), std::strerror(errno));
        return false;
    }
    disk::syncFolder(parent);
    files->purgeCachedEntries();
    logx::warn("put back %s, left aside by an unpack that did not finish", target.c_str());
    return true;
}

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// Closes a destination file on every way out of the copy.
class OutFile {
public:
    OutFile(const std::string& path) : path_(path), fd_(disk::openForWrite(path)) {}
    ~OutFile() {
        if (fd_ >= 0) disk::close(fd_, path_);
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    bool open() const { return fd_ >= 0; }
    bool write(const void* data, size_t size) { return disk::writeAll(fd_, data, size, path_); }
    bool close() {
        const bool closed = disk::close(fd_, path_);
        fd_ = -1;
        return closed;
    }

private:
    std::string path_;
    int fd_;
};

// Syncs the written files a few at a time: the file system folds flushes made together into one
// commit, so syncing several at once costs about as much as syncing one. False on the first failure,
// with its file and errno.
bool syncFiles(const std::vector<std::string>& paths, std::string& failedPath, int& failedError) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    bool ok = true;
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            const int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC);
            const bool synced = fd >= 0 && disk::sync(fd, paths[i]);
            const int error = errno;
            if (fd >= 0) ::close(fd);
            if (!synced) {
                std::lock_guard<std::mutex> lock(mutex);
                if (ok) {
                    failedPath = paths[i];
                    failedError = error;
                }
                ok = false;
                next = paths.size();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (size_t n = 1; n < std::min(kSyncThreads, paths.size()); ++n) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers only make it slower
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    return ok;
}

}  // namespace

boost::shared_ptr<UnzipTool> UnzipTool::create(ProgressCallback progress, FinishedCallback finished) {
    return boost::shared_ptr<UnzipTool>(new UnzipTool(std::move(progress), std::move(finished)));
}

UnzipTool::UnzipTool(ProgressCallback progress, FinishedCallback finished)
    : progress_(std::move(progress)), finished_(std::move(finished)) {}

void UnzipTool::restoreInterrupted(const std::string& packagesFolder) {
    const std::string parent = withoutSlash(packagesFolder) + "/";
    std::vector<std::string> backups, stagings;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(parent, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 2 || name[0] != '.' || !it->is_directory(ec)) continue;
        if (endsWith(name, kBackupSuffix)) {
            backups.push_back(name.substr(1, name.size() - 1 - std::strlen(kBackupSuffix)));
        } else if (endsWith(name, kStagingSuffix)) {
            stagings.push_back(parent + name);
        }
    }
    for (const std::string& base : backups) {
        if (!base.empty()) restoreBackup(parent, base);
    }
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& staging : stagings) files->removeDirectory(staging);
}

bool UnzipTool::unzip_sync(const std::string& zipPath, const std::string& destDir, bool removeAfter) {
    message_.clear();
    folders_.clear();
    std::string parent, base;
    splitFolder(destDir, parent, base);
    const std::string staging = stagingOf(parent, base);
    auto* files = engine::FileUtils::getInstance();

    bool ok = !base.empty();
    // An earlier run may have been cut between its two renames: its old folder comes back first, so
    // this run has an installation to keep.
    if (ok && !restoreBackup(parent, base)) {
        message_ = format("can not put back %s", backupOf(parent, base));
        ok = false;
    }
    if (ok) {
        files->removeDirectory(staging);
        ok = makeFolder(staging, staging);
    } else if (message_.empty()) {
        message_ = format("can not create directory %s", staging);
    }
    ok = ok && unpack(zipPath, staging, parent) && install(staging, destDir);
    files->removeDirectory(staging);
    // The package's files were written past FileUtils: names missing before may resolve now.
    files->purgeCachedEntries();
    if (!ok) {
        logx::error("unzip %s failed: %s", zipPath.c_str(), message_.c_str());
    }

    if (removeAfter) {
        std::error_code ec;
        if (std::filesystem::is_directory(zipPath, ec) || !disk::remove(zipPath)) {
            message_ = format("remove file failed:%s", zipPath);
        }
        files->purgeCachedEntries();
    }
    postFinished(ok);
    return ok;
}

void UnzipTool::unzip_async(const std::string& zipPath, const std::string& destDir, bool removeAfter) {
    boost::shared_ptr<UnzipTool> self = shared_from_this();
    flight_ = engine::WorkInFlight::begin();
    std::thread([self, zipPath, destDir, removeAfter]() mutable {
        self->unzip_sync(zipPath, destDir, removeAfter);
        // The callbacks may hold engine objects: the tool goes away on the engine thread, after them.
        engine::WorkInFlight flight = std::move(self->flight_);
        flight.finish([tool = std::move(self)] {});
    }).detach();
}

// Makes a folder below the staging folder and remembers it and its parents up to the staging folder,
// to sync them all once every file is written.
bool UnzipTool::makeFolder(const std::string& folder, const std::string& stagingDir) {
    if (!engine::FileUtils::getInstance()->createDirectory(folder)) {
        message_ = format("can not create directory %s", folder);
        return false;
    }
    std::string path = withoutSlash(folder);
    const std::string top = withoutSlash(stagingDir);
    while (path.size() >= top.size() && folders_.insert(path).second && path != top) {
        path = path.substr(0, path.find_last_of('/'));
    }
    return true;
}

// Walks every entry header before anything is written: the names, the count and the sizes must be
// within the limits, and the unpacked package must leave the floor of free space. `declared` gets the
// bytes the headers promise.
bool UnzipTool::checkSizes(void* zip, const std::string& zipPath, const std::string& parent,
                           std::uint64_t& declared) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        message_ = format("can not read file global info of %s", zipPath);
        return false;
    }
    if (global.number_entry > limits_.maxEntries) {
        message_ = format("package %s", zipPath) + " holds " + std::to_string(global.number_entry) +
                   " entries, more than " + std::to_string(limits_.maxEntries);
        return false;
    }
    declared = 0;
    for (std::uint64_t done = 0; done < global.number_entry; ++done) {
        if ((done == 0 ? unzGoToFirstFile(zip) : unzGoToNextFile(zip)) != UNZ_OK) {
            message_ = done == 0 ? "can not read file info" : "can not read next file";
            return false;
        }
        unz_file_info64 info{};
        std::string name;
        if (!readEntry(zip, info, name, message_)) return false;
        if (info.uncompressed_size > limits_.maxEntryBytes) {
            message_ = format("entry %s", name) + " unpacks to " + bytes(info.uncompressed_size) +
                       ", more than " + bytes(limits_.maxEntryBytes);
            return false;
        }
        // No overflow: at most maxEntries entries of at most maxEntryBytes each.
        declared += info.uncompressed_size;
    }
    if (declared > limits_.maxTotalBytes) {
        message_ = format("package %s", zipPath) + " unpacks to " + bytes(declared) + ", more than " +
                   bytes(limits_.maxTotalBytes);
        return false;
    }
    std::error_code ec;
    const std::uint64_t zipSize = std::filesystem::file_size(zipPath, ec);
    const bool overRatio = zipSize == 0 || declared / zipSize > limits_.maxRatio ||
                           (declared / zipSize == limits_.maxRatio && declared % zipSize > 0);
    if (!ec && declared > limits_.ratioFreeBytes && overRatio) {
        message_ = format("package %s", zipPath) + " unpacks to " + bytes(declared) + ", more than " +
                   std::to_string(limits_.maxRatio) + " times its " + bytes(zipSize);
        return false;
    }
    // The staging copy sits beside the installed folder until the swap, so all of it must fit.
    struct statvfs fs {};
    if (::statvfs(parent.empty() ? "." : parent.c_str(), &fs) == 0) {
        const std::uint64_t available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
        if (available < limits_.minFreeBytes || available - limits_.minFreeBytes < declared) {
            message_ = format("package %s", zipPath) + " needs " + bytes(declared) + " of the " + bytes(available) +
                       " free, leaving less than " + bytes(limits_.minFreeBytes);
            return false;
        }
    }
    return true;
}

// Writes every entry below stagingDir, in archive order, and syncs what it wrote. Any failure ends the run.
bool UnzipTool::unpack(const std::string& zipPath, const std::string& stagingDir, const std::string& parent) {
    ZipHandle zip(unzOpen64(zipPath.c_str()));
    if (!zip) {
        message_ = format("can not open zip file %s", zipPath);
        return false;
    }
    std::uint64_t declared = 0;
    if (!checkSizes(zip.get(), zipPath, parent, declared)) return false;
    unz_global_info64 global{};
    unzGetGlobalInfo64(zip.get(), &global);
    std::vector<char> block(kBlockSize);
    std::string lastFolder;
    std::vector<std::string> written;
    std::uint64_t writtenBytes = 0;
    const int total = static_cast<int>(global.number_entry);
    for (int done = 0; done < total; ++done) {
        if ((done == 0 ? unzGoToFirstFile(zip.get()) : unzGoToNextFile(zip.get())) != UNZ_OK) {
            message_ = done == 0 ? "can not read file info" : "can not read next file";
            return false;
        }
        unz_file_info64 info{};
        std::string name;
        if (!readEntry(zip.get(), info, name, message_)) return false;
        const std::string target = stagingDir + name;
        if (name.back() == '/') {
            if (!makeFolder(target, stagingDir)) return false;
            postProgress(done + 1, total, name);
            continue;
        }
        size_t slash = target.find_last_of('/');
        std::string folder = target.substr(0, slash + 1);
        if (folder != lastFolder) {
            if (!makeFolder(folder, stagingDir)) return false;
            lastFolder = folder;
        }
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            message_ = format("can not open file %s", name);
            return false;
        }
        OutFile out(target);
        if (!out.open()) {
            unzCloseCurrentFile(zip.get());
            message_ = format("can not open destination file %s", target);
            return false;
        }
        int read = 0;
        std::uint64_t entryBytes = 0;
        while ((read = unzReadCurrentFile(zip.get(), block.data(), static_cast<unsigned>(block.size()))) > 0) {
            // The headers were checked against the limits; what arrives must not exceed them.
            entryBytes += static_cast<std::uint64_t>(read);
            writtenBytes += static_cast<std::uint64_t>(read);
            if (entryBytes > info.uncompressed_size || writtenBytes > declared) {
                unzCloseCurrentFile(zip.get());
                message_ = format("entry %s unpacks to more than its header says", name);
                return false;
            }
            if (!out.write(block.data(), static_cast<size_t>(read))) {
                unzCloseCurrentFile(zip.get());
                message_ = format("can not write destination file %s", target) + ": " + std::strerror(errno);
                return false;
            }
        }
        // Closing the entry checks its CRC, so a damaged entry fails here.
        int closed = unzCloseCurrentFile(zip.get());
        if (read < 0 || closed != UNZ_OK) {
            message_ = format("can not read zip file %s, error code is %d", name, read < 0 ? read : closed);
            return false;
        }
        if (!out.close()) {
            message_ = format("can not write destination file %s", target) + ": " + std::strerror(errno);
            return false;
        }
        written.push_back(target);
        postProgress(done + 1, total, name);
    }
    std::string failed;
    int error = 0;
    if (!syncFiles(written, failed, error)) {
        message_ = format("can not write destination file %s", failed) + ": " + std::strerror(error);
        return false;
    }
    // The files are synced; their names become durable with their folders.
    for (const std::string& folder : folders_) {
        if (!disk::syncFolder(folder)) {
            message_ = format("can not sync directory %s", folder) + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Moves the unpacked package into place. The record must be at the top of the staging folder; an
// archive that wraps everything in one folder named like the target is accepted as well.
bool UnzipTool::install(const std::string& stagingDir, const std::string& destDir) {
    auto* files = engine::FileUtils::getInstance();
    std::string parent, base;
    splitFolder(destDir, parent, base);
    std::string content = stagingDir;
    if (!files->isFileExist(content + kRecordFile)) {
        content = stagingDir + base + "/";
        std::vector<std::string> top = files->listFiles(stagingDir);
        if (top.size() != 1 || top[0] != content || !files->isFileExist(content + kRecordFile)) {
            message_ = format("package record %s is missing", std::string(kRecordFile));
            return false;
        }
    }
    const std::string target = withoutSlash(destDir);
    const std::string backup = backupOf(parent, base);
    files->removeDirectory(backup);
    std::error_code ec;
    const bool hadOld = std::filesystem::is_directory(target, ec);
    if (hadOld && !disk::rename(target, backup)) {
        message_ = format("can not replace %s", target) + ": " + std::strerror(errno);
        return false;
    }
    // A kill from here until the next rename leaves the old folder aside; restoreInterrupted puts it back.
    if (!disk::rename(withoutSlash(content), target)) {
        message_ = format("can not replace %s", target) + ": " + std::strerror(errno);
        if (hadOld && !disk::rename(backup, target)) {
            logx::error("can not put back %s from %s: %s", target.c_str(), backup.c_str(), std::strerror(errno));
        }
        return false;
    }
    disk::syncFolder(parent.empty() ? "." : parent);
    files->removeDirectory(backup);
    return true;
}

void UnzipTool::postProgress(int done, int total, const std::string& name) const {
    if (!progress_) return;
    ProgressCallback callback = progress_;
    flight_.post([callback, done, total, name] { callback(done, total, name); });
}

void UnzipTool::postFinished(bool ok) const {
    if (!finished_) return;
    FinishedCallback callback = finished_;
    std::string text = message_;
    flight_.post([callback, ok, text] { callback(ok, text); });
}
