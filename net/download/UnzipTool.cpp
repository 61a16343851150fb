#include "net/download/UnzipTool.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "core/log/logx.h"
#include "platform/files/FileUtils.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr size_t kBlockSize = 8192;
constexpr size_t kMaxNameLength = 511;
// The host system recorded in the high byte of "version made by" for archives made on Unix.
constexpr unsigned long kHostUnix = 3;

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

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

boost::shared_ptr<UnzipTool> UnzipTool::create(ProgressCallback progress, FinishedCallback finished) {
    return boost::shared_ptr<UnzipTool>(new UnzipTool(std::move(progress), std::move(finished)));
}

UnzipTool::UnzipTool(ProgressCallback progress, FinishedCallback finished)
    : progress_(std::move(progress)), finished_(std::move(finished)) {}

bool UnzipTool::unzip_sync(const std::string& zipPath, const std::string& destDir, bool removeAfter) {
    message_.clear();
    std::string parent, base;
    splitFolder(destDir, parent, base);
    const std::string staging = parent + "." + base + ".unpack/";
    auto* files = engine::FileUtils::getInstance();
    files->removeDirectory(staging);

    bool ok = !base.empty() && files->createDirectory(staging);
    if (!ok) {
        message_ = format("can not create directory %s", staging);
    }
    ok = ok && unpack(zipPath, staging) && install(staging, destDir);
    files->removeDirectory(staging);
    // The package's files were written past FileUtils: names missing before may resolve now.
    files->purgeCachedEntries();
    if (!ok) {
        logx::error("unzip %s failed: %s", zipPath.c_str(), message_.c_str());
    }

    if (removeAfter && !files->removeFile(zipPath)) {
        message_ = format("remove file failed:%s", zipPath);
    }
    postFinished(ok);
    return ok;
}

void UnzipTool::unzip_async(const std::string& zipPath, const std::string& destDir, bool removeAfter) {
    boost::shared_ptr<UnzipTool> self = shared_from_this();
    std::thread([self, zipPath, destDir, removeAfter]() mutable {
        self->unzip_sync(zipPath, destDir, removeAfter);
        // The callbacks may hold engine objects: the tool goes away on the engine thread, after them.
        engine::runOnEngineThread([tool = std::move(self)] {});
    }).detach();
}

// Writes every entry below stagingDir, in archive order. Any failure ends the run.
bool UnzipTool::unpack(const std::string& zipPath, const std::string& stagingDir) {
    ZipHandle zip(unzOpen64(zipPath.c_str()));
    if (!zip) {
        message_ = format("can not open zip file %s", zipPath);
        return false;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) {
        message_ = format("can not read file global info of %s", zipPath);
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    std::vector<char> block(kBlockSize);
    std::string lastFolder;
    const int total = static_cast<int>(global.number_entry);
    for (int done = 0; done < total; ++done) {
        if (done > 0 && unzGoToNextFile(zip.get()) != UNZ_OK) {
            message_ = "can not read next file";
            return false;
        }
        unz_file_info64 info{};
        char nameBuffer[kMaxNameLength + 1] = {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer, sizeof(nameBuffer), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            info.size_filename > kMaxNameLength) {
            message_ = "can not read file info";
            return false;
        }
        const std::string name(nameBuffer, info.size_filename);
        if (!isInsideName(name) || name.find('\0') != std::string::npos || isLinkEntry(info)) {
            message_ = format("can not open file %s", name);
            return false;
        }
        const std::string target = stagingDir + name;
        if (name.back() == '/') {
            if (!files->createDirectory(target)) {
                message_ = format("can not create directory %s", target);
                return false;
            }
            postProgress(done + 1, total, name);
            continue;
        }
        size_t slash = target.find_last_of('/');
        std::string folder = target.substr(0, slash + 1);
        if (folder != lastFolder) {
            if (!files->createDirectory(folder)) {
                message_ = format("can not create directory %s", folder);
                return false;
            }
            lastFolder = folder;
        }
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            message_ = format("can not open file %s", name);
            return false;
        }
        FileHandle out(std::fopen(target.c_str(), "wb"));
        if (!out) {
            unzCloseCurrentFile(zip.get());
            message_ = format("can not open destination file %s", target);
            return false;
        }
        int read = 0;
        while ((read = unzReadCurrentFile(zip.get(), block.data(), static_cast<unsigned>(block.size()))) > 0) {
            if (std::fwrite(block.data(), 1, static_cast<size_t>(read), out.get()) != static_cast<size_t>(read)) {
                unzCloseCurrentFile(zip.get());
                message_ = format("can not write destination file %s", target);
                return false;
            }
        }
        bool written = std::fflush(out.get()) == 0;
        out.reset();
        // Closing the entry checks its CRC, so a damaged entry fails here.
        int closed = unzCloseCurrentFile(zip.get());
        if (read < 0 || closed != UNZ_OK || !written) {
            message_ = format("can not read zip file %s, error code is %d", name, read < 0 ? read : closed);
            return false;
        }
        postProgress(done + 1, total, name);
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
    const std::string backup = parent + "." + base + ".old";
    files->removeDirectory(backup);
    const bool hadOld = files->isDirectoryExist(target);
    if (hadOld && !files->renameFile(target, backup)) {
        message_ = format("can not replace %s", target);
        return false;
    }
    if (!files->renameFile(withoutSlash(content), target)) {
        if (hadOld) files->renameFile(backup, target);
        message_ = format("can not replace %s", target);
        return false;
    }
    files->removeDirectory(backup);
    return true;
}

void UnzipTool::postProgress(int done, int total, const std::string& name) const {
    if (!progress_) return;
    ProgressCallback callback = progress_;
    engine::runOnEngineThread([callback, done, total, name] { callback(done, total, name); });
}

void UnzipTool::postFinished(bool ok) const {
    if (!finished_) return;
    FinishedCallback callback = finished_;
    std::string text = message_;
    engine::runOnEngineThread([callback, ok, text] { callback(ok, text); });
}
