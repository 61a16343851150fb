/*
 * Finds package folders, reads their version records and takes package names apart. Both name
 * getters rest on one split at the dashes, and the record reader passes the file's text on to
 * JsonUtil. Failures come back as false, or as a list left as it was.
 */
#include "net/download/SourceUtil.h"

#include <algorithm>

#include "core/utils/JsonUtil.h"
#include "net/download/ResVersion.h"
#include "platform/files/FileUtils.h"

namespace {

// Splitting keeps empty parts: "a--b" gives "a", "" and "b".
std::vector<std::string> splitDash(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dash = name.find('-'); dash != std::string::npos; dash = name.find('-', start)) {
        parts.push_back(name.substr(start, dash - start));
        start = dash + 1;
    }
    // The rest is added even when empty, so there is at least one part and front() in getResType
    // is valid for an empty name.
    parts.push_back(name.substr(start));
    return parts;
}

}  // namespace

bool SourceUtil::getFileData(const std::string& path, std::string& data) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    data = files->getStringFromFile(path);
    return true;
}

void SourceUtil::getSubDirs(const std::string& path, std::vector<std::string>& list) {
    std::string folder = path;
    if (folder.empty() || folder.back() != '/') folder += '/';
    auto* files = engine::FileUtils::getInstance();
    if (!files->isDirectoryExist(folder)) return;
    for (const std::string& entry : files->listFiles(folder)) {
        if (entry.size() > 1 && entry.back() == '/') list.push_back(entry);
    }
}

void SourceUtil::getResType(const std::string& name, std::string& type) { type = splitDash(name).front(); }

bool SourceUtil::getResNumber(const std::string& name, int& number) {
    std::vector<std::string> parts = splitDash(name);
    if (parts.size() < 2) return false;
    const std::string& text = parts[1];
    // Nine digits at most, so the largest value, 999999999, fits an int and stoi can not throw.
    // "scene-05" gives 5; "scene-5a" is refused.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    number = std::stoi(text);
    return true;
}

bool SourceUtil::getResVerson(const std::string& path, ResVersion& record) {
    std::string text;
    return getFileData(path, text) && JsonUtil::read(record, text);
}

bool SourceUtil::isPlainName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes of UTF-8 names from 0x80 up would be negative where char is
        // signed and be taken for control characters.
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}
