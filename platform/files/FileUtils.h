#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files/Value.h"

namespace engine {

using Data = std::vector<unsigned char>;

// File access as the game sees it: a writable folder, an ordered list of search paths where the first
// hit wins, and whole-file reads. Relative search paths are taken under the resource root (the app's
// bundled assets). Paths of folders always end with "/". Safe from any thread.
//
// What a name resolves to under the search paths, found or not, is remembered until the search paths
// change or a file operation of this class changes the disk, and so are the entries of the folders
// looked in; code that writes files another way (a finished download, an unpacked package) calls
// purgeCachedEntries() when it is done.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Back to a fresh instance: resource root = the working folder, one search path (the resource root),
    // default writable path. Tests call it in their set-up.
    static void resetInstance();

    // The folder the bundled assets live in; relative search paths are resolved under it.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // The writable folder (set by the host, or by a test); created when missing.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends by default, so a later path (such as the download root) never shadows an earlier one;
    // a path already listed stays where it is unless asked for at the front.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The first search path under which the name exists (file or folder). An absolute name is given back
    // when it exists. "" when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Forgets every name resolved so far.
    void purgeCachedEntries();
    bool isDirectoryExist(const std::string& dirPath) const;
    static bool isAbsolutePath(const std::string& path);
    long long getFileSize(const std::string& filename) const;  // -1 when missing

    // Whole-file reads by name (searched) or absolute path; empty when missing or unreadable.
    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // The root dictionary of an XML property list; empty (and logged) when missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    bool writeDataToFile(const Data& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // Folder operations take absolute paths (or paths under the working folder).
    bool createDirectory(const std::string& dirPath) const;  // with every missing parent
    bool removeDirectory(const std::string& dirPath) const;  // with everything in it
    bool removeFile(const std::string& filePath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    bool renameFile(const std::string& dirPath, const std::string& oldName, const std::string& newName) const;
    // Full paths of the entries, sorted; folders end with "/".
    std::vector<std::string> listFiles(const std::string& dirPath) const;

private:
    FileUtils();
    void resetState();
    std::string resolveLocked(const std::string& filename) const;
    std::string searchLocked(const std::string& filename) const;
    using Entries = std::unordered_set<std::string>;
    const Entries* entriesLocked(const std::string& folder) const;
    void forgetLookups() const;
    void clearLookupsLocked() const;
    std::string normalisedFolder(const std::string& path) const;
    Value readPlistRoot(const std::string& filename) const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, std::string> fullPathCache_;  // name -> full path, "" when missing
    mutable std::unordered_map<std::string, std::optional<Entries>> folderCache_;  // none: not a folder
};

}  // namespace engine
