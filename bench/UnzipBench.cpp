// Unpacking a venue-sized package (about 50 MB in 500 files) with the game's unpacker, side by side
// with Debian's unzip on the same archive into an empty folder. The game's unpacker makes what it
// wrote durable before it installs it, so unzip is timed together with a sync of every file and
// folder it wrote (coreutils' sync on each path), the same guarantee. The target: at most 1.2 times that.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/download/UnzipTool.h"
#include "platform/files/FileUtils.h"
#include "tests/net/support/TestZip.h"

namespace {

constexpr int kFiles = 500;
constexpr size_t kFileSize = 100 * 1024;
constexpr double kTargetRatio = 1.2;

std::string workFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lvbench-unzip-XXXXXX").string();
        return std::string(mkdtemp(pattern.data())) + "/";
    }();
    return folder;
}

// Picture-like content: runs of repeated bytes between stretches of noise, so it compresses about
// as well as art does.
std::string fileContent(std::uint32_t seed) {
    std::string data;
    data.reserve(kFileSize);
    std::uint32_t state = seed * 2654435761u + 1;
    while (data.size() < kFileSize) {
        state = state * 1664525u + 1013904223u;
        const size_t run = 16 + (state >> 24) % 48;
        const char value = static_cast<char>(state >> 8);
        if ((state >> 16) & 1) {
            data.append(run, value);
        } else {
            for (size_t i = 0; i < run; ++i) {
                state = state * 1664525u + 1013904223u;
                data.push_back(static_cast<char>(state >> 24));
            }
        }
    }
    data.resize(kFileSize);
    return data;
}

const std::string& archive() {
    static const std::string path = [] {
        std::vector<lvtest::ZipEntry> entries = {{"version.json", lvtest::recordJson("scene-5", "1")}};
        for (int i = 0; i < kFiles - 1; ++i) {
            const std::string folder = i % 3 == 0 ? "skeleton/" : i % 3 == 1 ? "music/" : "";
            entries.push_back({folder + "file" + std::to_string(i) + ".png", fileContent(i)});
        }
        std::string zip = workFolder() + "scene-5.zip";
        if (!lvtest::writeZip(zip, entries)) std::abort();
        return zip;
    }();
    return path;
}

double g_toolSeconds = 0;
double g_unzipSeconds = 0;

template <class Unpack>
void measure(benchmark::State& state, Unpack unpack, double& seconds) {
    const std::string zip = archive();
    const std::string target = workFolder() + "05SRC";
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!unpack(zip, target)) state.SkipWithError("unpacking failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    seconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileSize));
}

void BM_UnzipTool(benchmark::State& state) {
    engine::FileUtils::getInstance();
    auto tool = UnzipTool::create();
    measure(state, [&tool](const std::string& zip, const std::string& target) {
        return tool->unzip_sync(zip, target, false);
    }, g_toolSeconds);
}

void BM_DebianUnzip(benchmark::State& state) {
    measure(state, [](const std::string& zip, const std::string& target) {
        const std::string command = "unzip -q -o '" + zip + "' -d '" + target + "' && find '" + target + "' -exec sync {} +";
        return std::system(command.c_str()) == 0;
    }, g_unzipSeconds);
}

BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DebianUnzip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_toolSeconds > 0 && g_unzipSeconds > 0) {
        const double ratio = g_toolSeconds / g_unzipSeconds;
        std::printf("UnzipTool: %.1f ms  unzip: %.1f ms  ratio: %.2f (target at most %.1f)\n", g_toolSeconds * 1000,
                    g_unzipSeconds * 1000, ratio, kTargetRatio);
    }
    std::filesystem::remove_all(workFolder());
    return 0;
}
