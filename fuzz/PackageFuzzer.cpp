// Fuzzes the package unpacker: the input is a zip file as a mirror would deliver it. Whatever the
// archive holds, the unpacker may write only below its destination, never a link, and either installs
// a package that carries its record or leaves the destination as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/download/UnzipTool.h"
#include "platform/files/FileUtils.h"

namespace {

namespace fs = std::filesystem;

const std::string& workFolder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "lvfuzz-package-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern + "/";
    }();
    return folder;
}

// Everything below the work folder must be the zip, the package folder or files inside it.
void checkTree(const std::string& root, bool installed) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (it->is_symlink()) std::abort();
        if (relative != "pack.zip" && relative.rfind("05SRC", 0) != 0) std::abort();
    }
    if (installed != fs::exists(root + "05SRC/version.json")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = workFolder();
    std::error_code ec;
    fs::remove_all(root + "05SRC", ec);
    const std::string zip = root + "pack.zip";
    std::FILE* file = std::fopen(zip.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    auto tool = UnzipTool::create();
    const bool ok = tool->unzip_sync(zip, root + "05SRC", false);
    checkTree(root, ok);
    return 0;
}
