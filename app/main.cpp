// The headless game: runs the game core on the project's headless platform layer.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/log/logx.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/files/FileUtils.h"

namespace {

struct Options {
    std::string writable = "lumenvale-data";
    bool help = false;
    std::string error;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--writable" && i + 1 < argc) {
            options.writable = argv[++i];
        } else if (arg.rfind("--writable=", 0) == 0) {
            options.writable = arg.substr(std::string("--writable=").size());
        } else {
            options.error = "unknown or incomplete option: " + arg;
        }
    }
    return options;
}

void printUsage() {
    std::printf(
        "usage: lumenvale-headless [--writable DIR]\n"
        "  --writable DIR  the device's writable folder (default: lumenvale-data in the current folder);\n"
        "                  the log files go to DIR/logs/\n");
}

// The writable folder as an absolute path ending in "/".
std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (ec) path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        printUsage();
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n", options.error.c_str());
        printUsage();
        return 2;
    }

    const std::string writable = absoluteFolder(options.writable);
    engine::FileUtils::getInstance()->setWritablePath(writable);
    logx::default_global_init(writable + "logs/");
    logx::info("lumenvale headless starting, writable folder %s", writable.c_str());

    logx::info("lumenvale headless stopped cleanly");
    // The singletons go while the engine is still whole, not in the static teardown.
    StaticAutoRelease::purge();
    logx::shutdown();
    return 0;
}
