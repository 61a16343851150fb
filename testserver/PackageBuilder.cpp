/*
 * Collects package entries in memory and turns them into a zip through minizip. The adding calls
 * only append to one ordered list and return the builder so they can be chained; the disk is first
 * touched when the archive is written, one entry at a time in that order. The spoiled packages
 * take the same path, with odd entries added or the finished file cut afterwards. Errors come back
 * as false.
 */
#include "testserver/PackageBuilder.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <system_error>

namespace testserver {
namespace {

// The high byte names Unix as the maker; by it, unpackers know to read the upper attribute bits as
// a Unix mode.
constexpr unsigned long kMadeByUnix = (3UL << 8) | 20UL;

unsigned long unixMode(PackageBuilder::Kind kind) {
    switch (kind) {
        case PackageBuilder::Kind::Folder:
            return S_IFDIR | 0755;
        case PackageBuilder::Kind::Symlink:
            return S_IFLNK | 0777;
        case PackageBuilder::Kind::File:
            break;
    }
    return S_IFREG | 0644;
}

bool addEntry(zipFile zip, const PackageBuilder::Entry& e) {
    zip_fileinfo info{};
    // The Unix mode sits in the upper 16 bits: a symlink's 0xA1FF becomes 0xA1FF0000.
    info.external_fa = unixMode(e.kind) << 16;
    // The negative window size asks for raw deflate without a zlib header, as zip entries require.
    int rc = zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                     0, kMadeByUnix, 0, 0);
    if (rc != ZIP_OK) return false;
    if (!e.data.empty()) {
        rc = zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
    }
    // Closing comes first in the expression, so the entry is closed even when its write failed.
    return zipCloseFileInZip(zip) == ZIP_OK && rc == ZIP_OK;
}

}  // namespace

std::string packageRecordJson(const std::string& name, const std::string& version, bool forceUpdate, bool hasUpdate,
                              const std::vector<std::string>& urls) {
    std::string json = "{\"name\":\"" + name + "\",\"version\":\"" + version +
                       "\",\"forceUpdate\":" + (forceUpdate ? "true" : "false") +
                       ",\"hasUpdate\":" + (hasUpdate ? "true" : "false") + ",\"url\":[";
    // The comma goes before each url but the first; an empty list gives [].
    for (std::size_t i = 0; i < urls.size(); ++i) json += (i ? ",\"" : "\"") + urls[i] + "\"";
    return json + "]}";
}

PackageBuilder& PackageBuilder::file(std::string name, std::string data) {
    entries_.push_back({std::move(name), std::move(data), Kind::File});
    return *this;
}

PackageBuilder& PackageBuilder::folder(std::string name) {
    // Zip marks a folder by its trailing slash: "a" becomes "a/", and "a/" stays.
    if (name.empty() || name.back() != '/') name += '/';
    entries_.push_back({std::move(name), {}, Kind::Folder});
    return *this;
}

PackageBuilder& PackageBuilder::symlink(std::string name, std::string target) {
    entries_.push_back({std::move(name), std::move(target), Kind::Symlink});
    return *this;
}

PackageBuilder& PackageBuilder::versionRecord(const std::string& name, const std::string& version, bool forceUpdate) {
    return file("version.json", packageRecordJson(name, version, forceUpdate, false, {}));
}

bool PackageBuilder::write(const std::string& zipPath) const {
    std::error_code ec;
    std::filesystem::remove(zipPath, ec);
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    // After the first failure the remaining entries are skipped, but zipClose below still runs and
    // releases the handle.
    for (const auto& e : entries_) ok = ok && addEntry(zip, e);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool PackageBuilder::writeHostile(Hostile kind, const std::string& zipPath, const std::string& name,
                                  const std::string& version) {
    PackageBuilder b;
    if (kind != Hostile::MissingVersionJson) b.versionRecord(name, version);
    b.file("a/readme.txt", "package " + name);
    switch (kind) {
        case Hostile::DotDotEntry:
            b.file("../x", "outside");
            break;
        case Hostile::AbsoluteName:
            b.file("/tmp/lumenvale-absolute-x", "outside");
            break;
        case Hostile::SymlinkEntry:
            // The link precedes the file below it, so an in-order unpacker has already made the
            // link when it reaches link/x.
            b.symlink("link", "/etc");
            b.file("link/x", "through the link");
            break;
        case Hostile::MissingVersionJson:
            break;
        case Hostile::Truncated:
            b.file("a/big.bin", std::string(4096, 'z'));
            break;
    }
    if (!b.write(zipPath)) return false;
    if (kind != Hostile::Truncated) return true;
    std::error_code ec;
    auto size = std::filesystem::file_size(zipPath, ec);
    // A zip's directory is at its end, so half the file has lost it.
    return !ec && truncate(zipPath, static_cast<std::size_t>(size / 2));
}

bool PackageBuilder::truncate(const std::string& path, std::size_t keep) {
    std::error_code ec;
    // A keep above the current size would lengthen the file instead.
    std::filesystem::resize_file(path, keep, ec);
    return !ec;
}

}  // namespace testserver
