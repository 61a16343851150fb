/*
 * Keeps content packages as pairs of files in one folder, a zip and a small JSON record, and reads
 * them back. addPackage writes both files, while addRecord writes the record alone. packages()
 * finds packages by their records and does not look for the zips. The folder is the only state and
 * nothing is cached, so a later call sees files changed in between. With an empty folder name,
 * adding fails and reading finds nothing.
 */
#include "testserver/ContentStore.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "testserver/PackageBuilder.h"

namespace testserver {
namespace {

constexpr std::string_view kRecordSuffix = ".version.json";

// Missing or wrongly typed fields become an empty text or false, not the defaults of Package: a
// record without forceUpdate reads as false, although a new Package has true. Only a missing or
// empty name rejects a parsed object.
std::optional<Package> parseRecord(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    Package p;
    // HasMember rather than FindMember: clang finds the member iterators' comparison ambiguous in C++20.
    auto text = [&](const char* key) {
        return doc.HasMember(key) && doc[key].IsString() ? std::string(doc[key].GetString()) : std::string();
    };
    auto flag = [&](const char* key) { return doc.HasMember(key) && doc[key].IsBool() && doc[key].GetBool(); };
    p.name = text("name");
    p.version = text("version");
    p.forceUpdate = flag("forceUpdate");
    p.hasUpdate = flag("hasUpdate");
    if (p.name.empty()) return std::nullopt;
    return p;
}

// Accepts a single path component, since path() merely appends the name to the folder. "../x"
// fails on its slash and ".." by itself, while "a..b" passes.
bool safeName(const std::string& file) {
    return !file.empty() && file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
           file != "." && file != "..";
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

bool ContentStore::addPackage(const Package& package, const std::map<std::string, std::string>& files) {
    if (empty() || !safeName(package.zipFile())) return false;
    // The error is not examined; a folder that could not be made shows up as a failed write below.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    PackageBuilder builder;
    builder.versionRecord(package.name, package.version, package.forceUpdate);
    for (const auto& [name, data] : files) builder.file(name, data);
    // The zip goes first, and a failed write stops before addRecord, so no new record announces a
    // zip that was not written.
    return builder.write(path(package.zipFile())) && addRecord(package);
}

bool ContentStore::addRecord(const Package& package) const {
    if (empty() || !safeName(package.recordFile())) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    return writeText(path(package.recordFile()),
                     packageRecordJson(package.name, package.version, package.forceUpdate, package.hasUpdate, {}));
}

std::vector<Package> ContentStore::packages() const {
    std::vector<Package> out;
    if (empty()) return out;
    std::error_code ec;
    std::vector<std::string> files;
    // With the error code, a folder that cannot be opened yields an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string file = entry.path().filename().string();
        if (file.size() > kRecordSuffix.size() && file.ends_with(kRecordSuffix)) files.push_back(file);
    }
    // Directory order is unspecified, so sorting keeps the result stable. The order is by
    // character: "scene-10" comes before "scene-5".
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (auto text = read(file)) {
            if (auto p = parseRecord(*text)) out.push_back(*p);
        }
    }
    return out;
}

// An existing empty file gives an empty string, distinct from the null of a refused name or a file
// that does not open.
std::optional<std::string> ContentStore::read(const std::string& file) const {
    if (empty() || !safeName(file)) return std::nullopt;
    std::ifstream in(path(file), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testserver
