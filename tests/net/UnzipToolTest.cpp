#include "net/download/UnzipTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/FileUtils.h"
#include "tests/net/support/TestZip.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using lvtest::ZipEntry;
using Files = std::map<std::string, std::string>;

class UnzipToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::resetInstance();
        ASSERT_FALSE(scratch.path().empty());
        root = scratch / "download/game/";
        target = root + "05SRC/";
        zipPath = root + "scene-5";
        std::filesystem::create_directories(root);
    }
    void TearDown() override { engine::FileUtils::resetInstance(); }

    // An installed package the failed runs must leave alone.
    void installOld() {
        scratch.write("download/game/05SRC/version.json", lvtest::recordJson("scene-5", "3"));
        scratch.write("download/game/05SRC/old.png", "old picture");
    }

    bool unzip(const std::vector<ZipEntry>& entries, bool removeAfter = true) {
        EXPECT_TRUE(lvtest::writeZip(zipPath, entries));
        return tool->unzip_sync(zipPath, target, removeAfter);
    }

    lvtest::ScratchFolder scratch;
    std::string root, target, zipPath;
    boost::shared_ptr<UnzipTool> tool = UnzipTool::create();
};

const std::string kRecord = lvtest::recordJson("scene-5", "4");

TEST_F(UnzipToolTest, PackageReplacesTheFolderWithExactlyTheArchiveFiles) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        Files expected;
    };
    const Case cases[] = {
        {"files at the top",
         {{"version.json", kRecord}, {"a.png", "A"}, {"music/b.mp3", "B"}},
         {{"version.json", kRecord}, {"a.png", "A"}, {"music/b.mp3", "B"}}},
        {"folder entries before their files",
         {{"skeleton/", ""}, {"skeleton/c.json", "{}"}, {"version.json", kRecord}, {"empty/", ""}},
         {{"skeleton/c.json", "{}"}, {"version.json", kRecord}}},
        {"everything wrapped in a folder named like the target",
         {{"05SRC/", ""}, {"05SRC/version.json", kRecord}, {"05SRC/d/e.plist", "E"}},
         {{"version.json", kRecord}, {"d/e.plist", "E"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({target});
        for (const auto& entry : c.expected) files->isFileExist(entry.first);  // remembered as missing
        ASSERT_TRUE(unzip(c.entries)) << tool->message();
        EXPECT_EQ(lvtest::filesBelow(target), c.expected);
        // The new files are found by name at once.
        for (const auto& entry : c.expected) EXPECT_TRUE(files->isFileExist(entry.first)) << entry.first;
        EXPECT_EQ(tool->message(), "");
        // Only the package folder is left beside the (removed) zip: no staging or backup folder.
        EXPECT_FALSE(std::filesystem::exists(zipPath));
        std::vector<std::string> top;
        for (const auto& entry : std::filesystem::directory_iterator(root)) top.push_back(entry.path().filename());
        EXPECT_EQ(top, std::vector<std::string>{"05SRC"});
    }
}

TEST_F(UnzipToolTest, RefusedArchivesLeaveTheOldInstallationAndWriteNothingOutside) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::string messageStart;
    };
    const Case cases[] = {
        {"a leading .. segment", {{"version.json", kRecord}, {"../escaped.txt", "x"}}, "can not open file ../escaped.txt"},
        {"a .. segment inside", {{"version.json", kRecord}, {"a/../../escaped.txt", "x"}}, "can not open file"},
        {"a backslash .. segment", {{"version.json", kRecord}, {"..\\escaped.txt", "x"}}, "can not open file"},
        {"an absolute name", {{"version.json", kRecord}, {"/tmp/lvtest-escaped.txt", "x"}}, "can not open file"},
        {"a drive letter", {{"version.json", kRecord}, {"C:/escaped.txt", "x"}}, "can not open file"},
        {"a symbolic link", {{"version.json", kRecord}, {"link", "../../..", true}, {"link/x", "x"}}, "can not open file link"},
        {"no package record", {{"a.png", "A"}}, "package record version.json is missing"},
        {"the record only in a folder named otherwise", {{"06SRC/version.json", kRecord}}, "package record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        const Files before = lvtest::filesBelow(scratch.path());
        EXPECT_FALSE(unzip(c.entries));
        EXPECT_EQ(tool->message().rfind(c.messageStart, 0), 0u) << tool->message();
        Files after = lvtest::filesBelow(scratch.path());
        // The zip itself is gone (removeAfter); nothing else changed anywhere under the scratch folder.
        EXPECT_EQ(after, before);
        EXPECT_EQ(lvtest::pathsBelow(root), (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
        EXPECT_FALSE(std::filesystem::exists("/tmp/lvtest-escaped.txt"));
    }
}

TEST_F(UnzipToolTest, DamagedArchivesFailWithTheOldInstallationIntact) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
        const char* messageStart;
    };
    const Case cases[] = {
        {"truncated to half", [](const std::string& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }, "can not open zip file"},
        {"one stored byte changed", [](const std::string& path) {
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
             size_t at = bytes.find("PAYLOAD-PAYLOAD");
             file.seekp(static_cast<std::streamoff>(at + 3));
             file.put('#');
         }, "can not read zip file big.bin"},
        {"not a zip at all", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "<html>404</html>"; },
         "can not open zip file"},
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }, "can not open zip file"},
    };
    std::string payload;
    for (int i = 0; i < 2000; ++i) payload += "PAYLOAD-PAYLOAD-" + std::to_string(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        ASSERT_TRUE(lvtest::writeZip(zipPath, {{"version.json", kRecord}, {"big.bin", payload}}, 0));
        c.spoil(zipPath);
        EXPECT_FALSE(tool->unzip_sync(zipPath, target, false));
        EXPECT_EQ(tool->message().rfind(c.messageStart, 0), 0u) << tool->message();
        EXPECT_EQ(lvtest::filesBelow(target), (Files{{"old.png", "old picture"}, {"version.json", lvtest::recordJson("scene-5", "3")}}));
        std::error_code ec;
        std::filesystem::remove(zipPath, ec);
        EXPECT_EQ(lvtest::pathsBelow(root), (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
    }
}

TEST_F(UnzipToolTest, ZipIsKeptUnlessAskedToRemoveIt) {
    ASSERT_TRUE(unzip({{"version.json", kRecord}}, false));
    EXPECT_TRUE(std::filesystem::exists(zipPath));
    ASSERT_TRUE(tool->unzip_sync(zipPath, target, true));
    EXPECT_FALSE(std::filesystem::exists(zipPath));
}

}  // namespace
