#pragma once

#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lvtest {

// Zip archives for the unpacking tests, written with minizip's own writer so that the client's reader
// is checked against an independent producer.
struct ZipEntry {
    std::string name;
    std::string data;     // contents, or the link target of a link entry
    bool link = false;    // stored as a Unix symbolic link
};

inline bool addEntry(zipFile zip, const ZipEntry& entry, int level) {
    zip_fileinfo info{};
    const bool folder = !entry.name.empty() && entry.name.back() == '/';
    unsigned long mode = entry.link ? (S_IFLNK | 0777) : folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    info.external_fa = mode << 16;
    // "Version made by" Unix (3) so that readers look at the mode bits.
    return zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                   0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0,
                                   0) == ZIP_OK &&
           zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK &&
           zipCloseFileInZip(zip) == ZIP_OK;
}

inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries, int level = Z_DEFAULT_COMPRESSION) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) ok = ok && addEntry(zip, entry, level);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The honest entries, then one entry whose headers claim `declaredSize` unpacked bytes whatever `data`
// really holds (its CRC is that of `data`), as a hostile mirror could make it.
inline bool writeLyingZip(const std::string& path, const std::vector<ZipEntry>& honest, const std::string& name,
                          const std::string& data, unsigned long declaredSize) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    std::string packed(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const bool deflated = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));

    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = deflated;
    for (const ZipEntry& entry : honest) ok = ok && addEntry(zip, entry, Z_DEFAULT_COMPRESSION);
    zip_fileinfo info{};
    ok = ok &&
         zipOpenNewFileInZip2(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, /*raw=*/1) == ZIP_OK &&
         zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size())) == ZIP_OK &&
         zipCloseFileInZipRaw(zip, declaredSize, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A package record as the server writes it.
inline std::string recordJson(const std::string& name, const std::string& version) {
    return "{\"name\":\"" + name + "\",\"version\":\"" + version + "\",\"forceUpdate\":true,\"hasUpdate\":false,\"url\":[]}";
}

// Every regular file below a folder, relative to it, with its contents.
inline std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::FILE* file = std::fopen(it->path().c_str(), "rb");
        std::string data;
        if (file != nullptr) {
            char block[4096];
            size_t n = 0;
            while ((n = std::fread(block, 1, sizeof(block), file)) > 0) data.append(block, n);
            std::fclose(file);
        }
        out[std::filesystem::relative(it->path(), folder).string()] = data;
    }
    return out;
}

// Every path below a folder (files, folders and links), relative to it.
inline std::vector<std::string> pathsBelow(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        out.push_back(std::filesystem::relative(it->path(), folder).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace lvtest
