#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::disk {

// The system calls that the layer's durable writes go through: the key-value store, the host's
// purchase store, the downloader and the package unpacker. Keeping them behind one seam lets a test
// make any of them fail on a chosen file, as a full disk or a dying card would.
enum class Call { Open, Write, Sync, Close, Rename, Remove, SyncFolder };

const char* callName(Call call);

// Answers 0 to let a call through, or the errno it fails with. `path` is the file the call works on
// (for a rename, its target; for a folder sync, the folder).
using FaultHook = std::function<int(Call call, const std::string& path)>;

// Installs the hook for every thread; an empty hook lets every call through.
void setFaultHook(FaultHook hook);

// Each returns false (or -1 for open) with errno set when the call fails, and logs nothing: the
// caller knows what the file is for and says so.
int openForWrite(const std::string& path);  // created or truncated, mode 0644
bool writeAll(int fd, const void* data, std::size_t size, const std::string& path);
bool sync(int fd, const std::string& path);
bool close(int fd, const std::string& path);
bool rename(const std::string& from, const std::string& to);
bool remove(const std::string& path);
bool syncFolder(const std::string& folder);

// Replaces the file at `path` with `bytes` so that a crash or a failed call at any point leaves
// either the old file or the new one whole: a temporary file beside it is written, synced and
// closed, renamed over it, and the folder is synced. On failure the old file is untouched, the
// temporary file is gone and `error` (when given) says which step failed and why.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The folder part of a path, with its trailing slash ("./" for a bare name).
std::string folderOf(const std::string& path);

}  // namespace engine::disk
