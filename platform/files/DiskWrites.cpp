/*
 * Wraps the POSIX calls for writing, syncing, renaming and removing files, and lets an installed
 * hook fail an operation with an errno of its choice. Failure comes back as -1 or false with the
 * reason in errno. replaceFile() chains the wrappers: it fills a temporary file beside the target,
 * syncs and closes it, then renames it over the target.
 */
#include "platform/files/DiskWrites.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine::disk {

namespace {

// Function-local statics are built on first use, so static initialisers elsewhere can already call
// in here.
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const FaultHook>& hookSlot() {
    static std::shared_ptr<const FaultHook> hook;
    return hook;
}

// True when the installed hook lets the call through; otherwise errno holds the injected error.
bool allowed(Call call, const std::string& path) {
    std::shared_ptr<const FaultHook> hook;
    {
        // The lock covers only the pointer copy. The hook runs outside it, so it may call
        // setFaultHook() itself, and the copy keeps it alive if another thread replaces it.
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = hookSlot();
    }
    if (!hook || !*hook) {
        return true;
    }
    const int error = (*hook)(call, path);
    if (error == 0) {
        return true;
    }
    errno = error;
    return false;
}

}  // namespace

const char* callName(Call call) {
    switch (call) {
        case Call::Open: return "open";
        case Call::Write: return "write";
        case Call::Sync: return "sync";
        case Call::Close: return "close";
        case Call::Rename: return "rename";
        case Call::Remove: return "remove";
        case Call::SyncFolder: return "folder sync";
    }
    return "?";
}

void setFaultHook(FaultHook hook) {
    // An empty function is stored as null, which lets every call through.
    auto shared = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
    std::lock_guard<std::mutex> lock(hookMutex());
    hookSlot() = std::move(shared);
}

int openForWrite(const std::string& path) {
    if (!allowed(Call::Open, path)) {
        return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Asks the hook once for the whole buffer. A write may be partial: if 6 of 10 bytes go out, the
// next round sends the other 4.
bool writeAll(int fd, const void* data, std::size_t size, const std::string& path) {
    if (!allowed(Call::Write, path)) {
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool sync(int fd, const std::string& path) {
    return allowed(Call::Sync, path) && ::fsync(fd) == 0;
}

bool close(int fd, const std::string& path) {
    // The descriptor is closed even when the hook fails the call, so an injected fault leaks nothing.
    const bool pass = allowed(Call::Close, path);
    // ::close may overwrite the injected errno.
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!pass) {
        errno = saved;
        return false;
    }
    return closed;
}

bool rename(const std::string& from, const std::string& to) {
    return allowed(Call::Rename, to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& path) {
    return allowed(Call::Remove, path) && ::unlink(path.c_str()) == 0;
}

bool syncFolder(const std::string& folder) {
    if (!allowed(Call::SyncFolder, folder)) {
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept, so "/x" gives "/" and "a/b" gives "a/"; a bare name gives "./".
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* step) {
        // Building the message and unlinking can both change errno.
        const int saved = errno;
        if (error) {
            *error = std::string("can not ") + step + " " + temp + ": " + std::strerror(saved);
        }
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    };
    const int fd = openForWrite(temp);
    if (fd < 0) {
        return fail("create");
    }
    if (!writeAll(fd, bytes.data(), bytes.size(), temp)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write");
    }
    // Synced before the rename, so that after a crash the final name does not point at unwritten
    // data.
    if (!sync(fd, temp)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("sync");
    }
    if (!close(fd, temp)) {
        // No second close here: the wrapper has already given up the descriptor.
        return fail("close");
    }
    if (!rename(temp, path)) {
        return fail("rename");
    }
    // The rename itself is durable only once the folder is synced; the new file is in place either way.
    syncFolder(folderOf(path));
    return true;
}

}  // namespace engine::disk
