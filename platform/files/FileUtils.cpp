/*
 * Resolves file names against an ordered list of folders and runs reads, writes and folder
 * operations on the result. A relative name goes through fullPathForFilename(), which takes mutex_
 * and asks two caches before it reads a folder from disk; the file itself is opened after the lock
 * is released. Functions that change the disk drop both caches, because a remembered miss or
 * folder listing would hide the change. Methods ending in Locked expect mutex_ to be held, and
 * since it is not recursive they must not call the public methods that take it.
 */
#include "platform/files/FileUtils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/files/PlistParser.h"
#include "platform/log/SystemLog.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const char* const kTag = "engine.files";

// An empty path stays empty instead of becoming "/". listFiles() relies on this: a name that was
// not found must not turn into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string currentFolder() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

bool exists(const std::string& path) {
    // The error_code overload keeps a failed check from throwing; the path then counts as absent.
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

void logError(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Error, kTag, text);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::resetInstance() {
    getInstance()->resetState();
}

FileUtils::FileUtils() {
    resetState();
}

// The state is reset in place, so pointers handed out by getInstance() stay valid.
void FileUtils::resetState() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The root comes first because the next two values are built from it: with "/app" as the
    // working folder they become "/app/writable/" and {"/app/"}.
    resourceRoot_ = currentFolder();
    writablePath_ = resourceRoot_ + "writable/";
    searchPaths_ = {resourceRoot_};
    clearLookupsLocked();
}

void FileUtils::purgeCachedEntries() {
    forgetLookups();
}

// Takes mutex_ itself, so code that already holds it calls clearLookupsLocked() instead.
void FileUtils::forgetLookups() const {
    std::lock_guard<std::mutex> lock(mutex_);
    clearLookupsLocked();
}

// The caller holds mutex_. Both maps go together, since the full paths were derived from the
// folder entries. They are mutable, which lets the const file operations clear them.
void FileUtils::clearLookupsLocked() const {
    fullPathCache_.clear();
    folderCache_.clear();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied before the root is overwritten, because the loop below needs the old prefix.
    std::string old = resourceRoot_;
    resourceRoot_ = withSlash(isAbsolutePath(path) ? path : currentFolder() + path);
    clearLookupsLocked();
    // Relative search paths were taken under the old root; move them along.
    for (auto& searchPath : searchPaths_) {
        // With the root going from "/app/" to "/data/", "/app/res/" becomes "/data/res/" while
        // "/sdcard/" stays. Just the stored text is compared, so a path given as absolute under
        // the old root moves too.
        if (searchPath.compare(0, old.size(), old) == 0) {
            searchPath = resourceRoot_ + searchPath.substr(old.size());
        }
    }
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The caches stay, as lookups do not depend on this folder. It is not created here but on the
    // next getWritablePath().
    writablePath_ = withSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // The path is copied out and the lock released before the folder is checked or made:
        // createDirectory() takes the same mutex through forgetLookups() and would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    if (!isDirectoryExist(path)) {
        createDirectory(path);
    }
    return path;
}

// A search path as it is stored: absolute, ending with "/".
std::string FileUtils::normalisedFolder(const std::string& path) const {
    // Reads resourceRoot_ without locking, so the caller must hold mutex_. An empty path gives the
    // resource root itself.
    return withSlash(isAbsolutePath(path) ? path : resourceRoot_ + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    clearLookupsLocked();
    for (const auto& path : paths) {
        std::string folder = normalisedFolder(path);
        // The first mention keeps its place: under the root "/app/", the list "a", "b", "a/" is
        // stored as "/app/a/", "/app/b/". The root is not added by itself, so an empty list leaves
        // relative names with nowhere to be found.
        if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) == searchPaths_.end()) {
            searchPaths_.push_back(folder);
        }
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string folder = normalisedFolder(path);
    auto found = std::find(searchPaths_.begin(), searchPaths_.end(), folder);
    // Nothing changes in this case, so the remembered lookups are still right and are kept.
    if (found != searchPaths_.end() && !front) {
        return;
    }
    clearLookupsLocked();
    if (front) {
        // A path asked for at the front moves there.
        if (found != searchPaths_.end()) {
            searchPaths_.erase(found);
        }
        searchPaths_.insert(searchPaths_.begin(), folder);
    } else {
        searchPaths_.push_back(folder);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::resolveLocked(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    if (isAbsolutePath(filename)) {
        // Absolute names skip the cache and are checked on disk at each call.
        return exists(filename) ? filename : "";
    }
    auto known = fullPathCache_.find(filename);
    if (known != fullPathCache_.end()) {
        return known->second;
    }
    std::string path = searchLocked(filename);
    // A miss is stored as "" as well, so asking again for a missing file does not repeat the
    // search.
    fullPathCache_.emplace(filename, path);
    return path;
}

std::string FileUtils::searchLocked(const std::string& filename) const {
    // "ui/icons/a.png" splits into the folder "ui/icons/" and the entry "a.png"; under the search
    // path "/app/" the folder read is "/app/ui/icons/". A bare name has an empty folder part and
    // is looked up in the search path itself.
    const size_t slash = filename.rfind('/');
    const std::string folderPart = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    const std::string entry = slash == std::string::npos ? filename : filename.substr(slash + 1);
    for (const auto& folder : searchPaths_) {
        // Each folder is read once; its entries answer every name in it.
        const Entries* entries = entriesLocked(folder + folderPart);
        // An empty entry means the name ended with "/", so it is enough that the folder could be
        // opened. Other entries are compared byte for byte, which makes case matter even on a file
        // system that ignores it.
        if (entries != nullptr && (entry.empty() || entries->count(entry) != 0)) {
            return folder + filename;
        }
    }
    return "";
}

// Returns the names in a folder, or nullptr when it can not be opened; that outcome is cached too.
// The pointer leads into folderCache_: later insertions do not move the element, but clearing the
// cache destroys it, so it must not outlive the caller's hold on mutex_.
const FileUtils::Entries* FileUtils::entriesLocked(const std::string& folder) const {
    auto known = folderCache_.find(folder);
    if (known == folderCache_.end()) {
        std::optional<Entries> entries;
        if (DIR* dir = ::opendir(folder.c_str())) {
            entries.emplace();
            while (const dirent* e = ::readdir(dir)) {
                entries->emplace(e->d_name);
            }
            ::closedir(dir);
        }
        known = folderCache_.emplace(folder, std::move(entries)).first;
    }
    return known->second ? &*known->second : nullptr;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    // The cache tells that the name was there when it was looked up, as a file or a folder, so the
    // disk is asked again.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::error_code ec;
    if (isAbsolutePath(dirPath)) {
        return fs::is_directory(dirPath, ec);
    }
    std::string path = fullPathForFilename(dirPath);
    return !path.empty() && fs::is_directory(path, ec);
}

long long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    auto size = path.empty() ? 0 : fs::file_size(path, ec);
    // An existing empty file gives 0, which keeps it apart from the -1 of a missing one.
    return path.empty() || ec ? -1 : static_cast<long long>(size);
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    std::error_code ec;
    // A missing name is not logged. Folders are turned away here because on POSIX systems opening
    // one as a stream can succeed.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("can not open file " + path);
        return {};
    }
    return Data(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

Value FileUtils::readPlistRoot(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    // A name that resolves to nothing gives a null Value without a log line; the message below is
    // for text that does not parse. A file that can not be read arrives there as empty text and
    // fails with "expected a tag at offset 0".
    if (path.empty()) {
        return {};
    }
    PlistParser parser;
    Value root;
    if (!parser.parse(getStringFromFile(path), root)) {
        logError("bad property list " + path + ": " + parser.error());
        return {};
    }
    return root;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    // The temporary is not const, so this picks the asValueMap() that turns other types into an
    // empty map: a list whose root is an array gives an empty result. The map is copied out before
    // the temporary dies.
    return readPlistRoot(filename).asValueMap();
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return readPlistRoot(filename).asValueVector();
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    forgetLookups();
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the check comes after it; testing earlier would miss an error
    // on the last bytes. A failed open is caught by the same check, since the stream stays in its
    // failed state.
    out.close();
    if (!out) {
        logError("can not write file " + fullPath);
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeDataToFile(Data(text.begin(), text.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    std::error_code ec;
    if (dirPath.empty()) {
        return false;
    }
    if (fs::is_directory(dirPath, ec)) {
        return true;
    }
    forgetLookups();
    // Most often only the last folder is missing, and one call makes it.
    if (::mkdir(dirPath.c_str(), 0777) == 0) {
        return true;
    }
    // Reached when parents are missing, and also when another thread or process made the folder
    // just before mkdir(). The final is_directory() check decides the result.
    fs::create_directories(dirPath, ec);
    if (ec || !fs::is_directory(dirPath, ec)) {
        logError("can not create directory " + dirPath);
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::error_code ec;
    // remove_all() reports no error for a path that does not exist, so this check is what makes a
    // missing folder return false.
    if (!fs::is_directory(dirPath, ec)) {
        return false;
    }
    forgetLookups();
    fs::remove_all(dirPath, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& filePath) const {
    std::error_code ec;
    // fs::remove() would also delete an empty folder, so folders are refused first. A missing file
    // returns false as well, with no error set.
    if (fs::is_directory(filePath, ec)) {
        return false;
    }
    forgetLookups();
    return fs::remove(filePath, ec) && !ec;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    std::error_code ec;
    forgetLookups();
    fs::rename(oldFullPath, newFullPath, ec);
    if (ec) {
        logError("can not rename " + oldFullPath + " to " + newFullPath + ": " + ec.message());
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName) const {
    std::string folder = withSlash(dirPath);
    return renameFile(folder + oldName, folder + newName);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> out;
    std::error_code ec;
    std::string folder = withSlash(isAbsolutePath(dirPath) ? dirPath : fullPathForFilename(dirPath));
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return out;
    }
    // increment(ec) replaces ++it, which could throw; an error ends the loop and the entries
    // gathered so far are returned. Subfolders are listed but not entered.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string path = folder + it->path().filename().string();
        out.push_back(it->is_directory(ec) ? path + "/" : path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
