/*
 * Checks that installing a zipped package is all or nothing: either the new files replace the
 * folder completely or the old installation stays as it was. The tests build small archives in a
 * scratch folder, let the tool unpack them and compare the whole tree afterwards. A package is
 * unpacked into .05SRC.unpack, the old folder moves to .05SRC.old, and then the staged folder
 * takes its place. Disk hooks make single steps fail or record their order. What an interrupted
 * install leaves is set right by the next unpack or by SourceManager at launch.
 */
#include "net/download/UnzipTool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>

#include "net/download/SourceManager.h"
#include "platform/files/DiskWrites.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/testing/DiskFaults.h"
#include "tests/net/support/TestZip.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::disk::Call;
using engine::testing::DiskFault;
using lvtest::ZipEntry;
using Files = std::map<std::string, std::string>;

// One scratch tree and one tool per test. Tests with several cases reuse both, so a case must
// leave the tree in a state the next can start from.
class UnzipToolTest : public ::testing::Test {
protected:
    // FileUtils is a shared instance that remembers earlier lookups, so it is reset on both sides
    // of a test. Only the package root is created; the target folder appears with installOld or
    // with the first successful unpack.
    void SetUp() override {
        engine::FileUtils::resetInstance();
        ASSERT_FALSE(scratch.path().empty());
        // Root and target end in a slash because names are appended to them directly. The zip lies
        // beside the target, so a listing of the root also shows whether it was removed.
        root = scratch / "download/game/";
        target = root + "05SRC/";
        zipPath = root + "scene-5";
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        engine::FileUtils::resetInstance();
        // These are static and would otherwise carry one test's folders and versions into the
        // next.
        SourceManager::downloadRoot.clear();
        SourceManager::localScenesVersion.clear();
        SourceManager::localSalesVersion.clear();
    }

    // An installed package the failed runs must leave alone.
    void installOld() {
        // Version 3 against the 4 in kRecord tells which installation survived, and old.png is a
        // file that no new archive contains.
        scratch.write("download/game/05SRC/version.json", lvtest::recordJson("scene-5", "3"));
        scratch.write("download/game/05SRC/old.png", "old picture");
    }

    // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
    // By default the zip is removed after the run, also when the package is refused.
    bool unzip(const std::vector<ZipEntry>& entries, bool removeAfter = true) {
        EXPECT_TRUE(lvtest::writeZip(zipPath, entries));
        return tool->unzip_sync(zipPath, target, removeAfter);
    }

    // The old installation, and nothing else, is all that is left under the package root.
    void expectOldInstallationOnly() const {
        // The first check compares names and contents. The second lists every path below the root,
        // folders included, so a zip, staging folder or backup left behind fails it.
        EXPECT_EQ(lvtest::filesBelow(target),
                  (Files{{"old.png", "old picture"}, {"version.json", lvtest::recordJson("scene-5", "3")}}));
        EXPECT_EQ(lvtest::pathsBelow(root), (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
    }

    lvtest::ScratchFolder scratch;
    std::string root, target, zipPath;
    boost::shared_ptr<UnzipTool> tool = UnzipTool::create();
};

// The record that makes an archive a valid package; without it at the package's top level the tool
// refuses to install.
const std::string kRecord = lvtest::recordJson("scene-5", "4");

// Takes the captured lines out of the log, so a second call returns just what was logged since the
// first. Other priorities are dropped.
std::vector<std::string> loggedErrors() {
    std::vector<std::string> lines;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) lines.push_back(record.text);
    }
    return lines;
}

TEST_F(UnzipToolTest, PackageReplacesTheFolderWithExactlyTheArchiveFiles) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        Files expected;
    };
    // Folder entries make no files, so "empty/" is absent from the expected map. In the last case
    // the outer folder bears the target's name and is stripped: 05SRC/d/e.plist lands at
    // d/e.plist.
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
        // From the second case on, this adds the old files to what the previous case installed.
        // None of those leftovers is in the next expected map, so merging instead of replacing
        // would show.
        installOld();
        auto* files = engine::FileUtils::getInstance();
        // Asking for the names first makes FileUtils remember those that are missing. Unless the
        // unpack drops such answers, the new files would stay invisible after it.
        files->setSearchPaths({target});
        for (const auto& entry : c.expected) files->isFileExist(entry.first);  // remembered as missing
        ASSERT_TRUE(unzip(c.entries)) << tool->message();
        EXPECT_EQ(lvtest::filesBelow(target), c.expected);
        // The new files are found by name at once.
        for (const auto& entry : c.expected) EXPECT_TRUE(files->isFileExist(entry.first)) << entry.first;
        // The tool is reused, so a success must leave no message from an earlier run.
        EXPECT_EQ(tool->message(), "");
        // Only the package folder is left beside the (removed) zip: no staging or backup folder.
        EXPECT_FALSE(std::filesystem::exists(zipPath));
        // The directory iterator also returns names that begin with a dot, so hidden work folders
        // would be seen here.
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
    // A valid record comes first in most rows, yet one bad entry refuses the whole package. In
    // a/../../escaped.txt the first .. cancels a and the second climbs out. The link entry points
    // upwards, so writing link/x through it would land outside. The folder 06SRC is not stripped,
    // as the target is 05SRC.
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
        // Taken before the zip is written, so equality afterwards also demands that the zip is
        // gone.
        const Files before = lvtest::filesBelow(scratch.path());
        EXPECT_FALSE(unzip(c.entries));
        // A reverse search limited to position 0 finds the text only at the start, so this is a
        // prefix check.
        EXPECT_EQ(tool->message().rfind(c.messageStart, 0), 0u) << tool->message();
        Files after = lvtest::filesBelow(scratch.path());
        // The zip itself is gone (removeAfter); nothing else changed anywhere under the scratch folder.
        EXPECT_EQ(after, before);
        // The maps above hold files only; this listing also catches an empty folder left behind.
        EXPECT_EQ(lvtest::pathsBelow(root), (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
        // This path lies outside the scratch folder, where the comparison of the maps cannot see
        // it.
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
             // A zip keeps its central directory at the end, so half a file has lost it and cannot
             // be opened.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
         }, "can not open zip file"},
        {"one stored byte changed", [](const std::string& path) {
             // The payload is stored uncompressed, so its text can be found in the raw file.
             // Offset 3 turns the first L into #: the length stays right and the checksum no
             // longer matches. The seek is also what allows the stream to switch from reading to
             // writing.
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
    // 2000 pieces of 16 characters plus their number make 38890 bytes, so cutting the file in half
    // falls inside this entry.
    for (int i = 0; i < 2000; ++i) payload += "PAYLOAD-PAYLOAD-" + std::to_string(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        // Level 0 stores the entries without compressing them, which the row that changes one byte
        // depends on.
        ASSERT_TRUE(lvtest::writeZip(zipPath, {{"version.json", kRecord}, {"big.bin", payload}}, 0));
        c.spoil(zipPath);
        // Told to keep the zip, the tool must leave it even on failure, so the test deletes it
        // before listing the root. In the "missing" row there is nothing left to delete.
        EXPECT_FALSE(tool->unzip_sync(zipPath, target, false));
        EXPECT_EQ(tool->message().rfind(c.messageStart, 0), 0u) << tool->message();
        EXPECT_EQ(lvtest::filesBelow(target), (Files{{"old.png", "old picture"}, {"version.json", lvtest::recordJson("scene-5", "3")}}));
        std::error_code ec;
        std::filesystem::remove(zipPath, ec);
        EXPECT_EQ(lvtest::pathsBelow(root), (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
    }
}

TEST_F(UnzipToolTest, PackagesBeyondTheLimitsAreRefusedBeforeAnythingLargeIsWritten) {
    using Limits = UnzipTool::Limits;
    struct Case {
        const char* what;
        std::function<bool(const std::string& zip)> make;
        std::function<void(Limits&)> limit;  // the defaults when empty
        std::string message;                 // a part of the refusal's text
    };
    // 16777216 bytes stay below the limit of 67108864 for one entry, so with honest headers it is
    // the ratio that refuses them.
    const std::string zeros(16u << 20, '\0');
    std::string noise;  // hardly shrinks in a zip
    // A simple generator with a fixed start gives the same 3000 bytes on each run; the top byte of
    // the state is taken because the low bits of such a generator repeat quickly.
    for (unsigned i = 0, state = 7; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 24));
    }
    const std::vector<ZipEntry> record{{"version.json", kRecord}};
    // The first row cannot be refused from its headers, which claim 1000 bytes, so it is caught
    // while unpacking; the others are judged beforehand. 3ul << 30 is 3221225472. One noise file
    // fits in 4096 bytes, but two make 6000. No disk has ~0ull / 2 bytes to spare, so the last row
    // fails anywhere.
    const Case cases[] = {
        {"headers claim less than the entry holds",
         [&](const std::string& zip) { return lvtest::writeLyingZip(zip, record, "big.bin", zeros, 1000); },
         {}, "can not read zip file big.bin"},
        {"headers claim 3 GB for a small entry",
         [&](const std::string& zip) { return lvtest::writeLyingZip(zip, record, "big.bin", "small", 3ul << 30); },
         {}, "entry big.bin unpacks to 3221225472 bytes, more than 67108864 bytes"},
        {"honest headers far over the ratio",
         [&](const std::string& zip) { return lvtest::writeZip(zip, {record[0], {"big.bin", zeros}}); },
         {}, "more than 100 times its"},
        {"too many entries",
         [&](const std::string& zip) {
             // The record and 20 files make 21 entries, one more than the limit set for this row.
             std::vector<ZipEntry> entries{{"version.json", kRecord}};
             for (int i = 0; i < 20; ++i) entries.push_back({"f" + std::to_string(i), "x"});
             return lvtest::writeZip(zip, entries);
         },
         [](Limits& l) { l.maxEntries = 20; }, "holds 21 entries, more than 20"},
        {"more bytes in all than a package may hold",
         [&](const std::string& zip) {
             return lvtest::writeZip(zip, {{"version.json", kRecord}, {"a.bin", noise}, {"b.bin", noise}});
         },
         [](Limits& l) { l.maxTotalBytes = 4096; }, "bytes, more than 4096 bytes"},
        {"too little free space would be left",
         [&](const std::string& zip) { return lvtest::writeZip(zip, {{"version.json", kRecord}, {"a.bin", noise}}); },
         [](Limits& l) { l.minFreeBytes = ~0ull / 2; }, "free, leaving less than"},
    };
    engine::SystemLog::setCapturing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        ASSERT_TRUE(c.make(zipPath));
        // Starts from the defaults each time, so a limit changed by one case does not reach the
        // next. Calling an empty std::function would throw, hence the test before it.
        Limits limits;
        if (c.limit) c.limit(limits);
        tool->setLimits(limits);
        // Counts the writes below the staging folder and fails none; each writes at most one block.
        DiskFault writes(Call::Write, ".05SRC.unpack", 0);
        // Discards what was captured up to here, so the count below covers this unpack alone.
        loggedErrors();

        EXPECT_FALSE(tool->unzip_sync(zipPath, target, true));

        EXPECT_NE(tool->message().find(c.message), std::string::npos) << tool->message();
        // Two blocks are the record and the first piece of the large entry; more would mean that
        // the excess was noticed late.
        EXPECT_LE(writes.matched(), 2);
        const std::vector<std::string> errors = loggedErrors();
        // A refusal is logged once, and that line contains the text that message() returns.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(tool->message()), std::string::npos) << errors[0];
        expectOldInstallationOnly();
    }
    engine::SystemLog::setCapturing(false);

    // Within the limits the same kind of content installs.
    tool->setLimits(Limits{});
    // The 262144 zeros shrink far beyond 100 to 1 by themselves, yet this small package has to
    // install: the ratio limit must not hit ordinary even content.
    ASSERT_TRUE(unzip({{"version.json", kRecord}, {"a.bin", noise}, {"zeros.bin", std::string(256u << 10, '\0')}}))
        << tool->message();
    EXPECT_EQ(lvtest::filesBelow(target).at("a.bin"), noise);
}

TEST_F(UnzipToolTest, EveryFileAndFolderIsSyncedBeforeThePackageMovesIntoPlace) {
    struct Made {
        Call call;
        std::string path;
    };
    std::mutex mutex;
    std::vector<Made> calls;
    // Returning 0 lets the call go ahead, so this hook only records. It holds references to the
    // local list and mutex.
    engine::disk::setFaultHook([&](Call call, const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back({call, path});
        return 0;
    });
    installOld();
    const bool ok = unzip({{"version.json", kRecord}, {"a.png", "A"}, {"music/b.mp3", "B"}, {"skeleton/c/d.json", "{}"}});
    // Removed before the assertion, which may leave the test while the hook still refers to its
    // locals.
    engine::disk::setFaultHook({});
    ASSERT_TRUE(ok) << tool->message();

    const std::string staging = root + ".05SRC.unpack";
    // Starts at the size of the list, so a missing move fails the assertion below. A rename is
    // recorded under its destination, which tells this move from the one that puts the old folder
    // aside.
    size_t moved = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].call == Call::Rename && calls[i].path == root + "05SRC") {
            moved = i;
            break;
        }
    }
    ASSERT_LT(moved, calls.size());
    // Sets ignore order and repeats, so a file written in several blocks counts once.
    std::set<std::string> syncedFiles, syncedFolders, writtenFiles;
    for (size_t i = 0; i < moved; ++i) {
        if (calls[i].call == Call::Write) writtenFiles.insert(calls[i].path);
        if (calls[i].call == Call::Sync) syncedFiles.insert(calls[i].path);
        if (calls[i].call == Call::SyncFolder) syncedFolders.insert(calls[i].path);
    }
    EXPECT_EQ(syncedFiles, (std::set<std::string>{staging + "/version.json", staging + "/a.png", staging + "/music/b.mp3",
                                                  staging + "/skeleton/c/d.json"}));
    EXPECT_EQ(syncedFiles, writtenFiles);
    // Syncing a file does not secure its name in the folder, so each folder made needs its own
    // sync. That includes skeleton, which holds nothing but another folder.
    EXPECT_EQ(syncedFolders, (std::set<std::string>{staging, staging + "/music", staging + "/skeleton",
                                                    staging + "/skeleton/c"}));
    // The move itself is made durable in the package root.
    bool rootSynced = false;
    // Starts at the move, because a sync of the root before it would not make the rename durable.
    for (size_t i = moved; i < calls.size(); ++i) {
        rootSynced = rootSynced || (calls[i].call == Call::SyncFolder && calls[i].path == root);
    }
    EXPECT_TRUE(rootSynced);
}

TEST_F(UnzipToolTest, DiskFailuresWhileInstallingKeepTheOldInstallation) {
    struct Case {
        const char* what;
        Call call;
        std::string pathPart;
        int times;  // 0: every matching call fails
        std::string message;
    };
    // The last row fails once only. Putting the old folder back is a rename to the same
    // destination, game/05SRC, and has to succeed for the old installation to return.
    const Case cases[] = {
        {"a file write", Call::Write, ".05SRC.unpack/a.png", 0, "can not write destination file"},
        {"a file sync", Call::Sync, ".05SRC.unpack/a.png", 0, "can not write destination file"},
        {"a folder sync", Call::SyncFolder, ".05SRC.unpack", 0, "can not sync directory"},
        {"moving the old folder aside", Call::Rename, "game/.05SRC.old", 0, "can not replace"},
        {"moving the new folder into place", Call::Rename, "game/05SRC", 1, "can not replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        DiskFault fault(c.call, c.pathPart, EIO, 1, c.times);
        EXPECT_FALSE(unzip({{"version.json", kRecord}, {"a.png", "A"}}));
        // Shows that the fault was really met; without it a case could pass with a path that
        // matches nothing.
        EXPECT_GE(fault.failed(), 1);
        EXPECT_NE(tool->message().find(c.message), std::string::npos) << tool->message();
        expectOldInstallationOnly();
    }
}

TEST_F(UnzipToolTest, AnOldFolderLeftAsideIsPutBackBeforeAnythingElse) {
    // The new folder cannot be moved in, and the old one cannot be moved back: it stays aside, as a
    // kill between the two moves leaves it.
    installOld();
    {
        // With no count given, each matching rename fails: first the new folder moving in, then
        // the old one moving back, which makes the 2 below. The inner scope lifts the fault before
        // the next unpack.
        DiskFault fault(Call::Rename, "game/05SRC", EIO);
        EXPECT_FALSE(unzip({{"version.json", kRecord}}));
        EXPECT_EQ(fault.failed(), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::exists(root + ".05SRC.old/old.png"));

    // The next unpack of the package puts it back first, so a refused package still leaves it.
    EXPECT_FALSE(unzip({{"a.png", "no record"}}));
    expectOldInstallationOnly();
}

TEST_F(UnzipToolTest, InstallsCutShortByAKillAreSetRightAtLaunch) {
    // What a kill at each point of an install leaves, in every folder that holds packages.
    SourceManager::downloadRoot = scratch / "download/";
    const std::string game = root;
    const std::string world = scratch / "download/world/";
    const std::string sales = scratch / "download/sales/";
    // Between the two moves: the old folder aside, the new one still staged.
    scratch.write("download/game/.05SRC.old/version.json", lvtest::recordJson("scene-5", "3"));
    scratch.write("download/game/.05SRC.unpack/version.json", kRecord);
    scratch.write("download/world/.10001SRC.old/version.json", lvtest::recordJson("world-10001", "2"));
    scratch.write("download/sales/.special-1.old/version.json", lvtest::recordJson("special-1", "7"));
    scratch.write("download/sales/.special-1.old/sale_bg.png", "png");
    // After the moves, while the old folder was being removed.
    scratch.write("download/game/06SRC/version.json", lvtest::recordJson("scene-6", "2"));
    scratch.write("download/game/.06SRC.old/version.json", lvtest::recordJson("scene-6", "1"));
    // While a first install was unpacking.
    scratch.write("download/game/.07SRC.unpack/a.png", "A");

    ASSERT_TRUE(SourceManager::GlobalInitial());
    SourceManager::readLocalVersion();

    // Only paths are compared here; that 05SRC holds version 3 is shown by the version map further
    // down.
    EXPECT_EQ(lvtest::pathsBelow(game), (std::vector<std::string>{"05SRC", "05SRC/version.json", "06SRC",
                                                                  "06SRC/version.json"}));
    EXPECT_EQ(lvtest::pathsBelow(world), (std::vector<std::string>{"10001SRC", "10001SRC/version.json"}));
    EXPECT_EQ(lvtest::pathsBelow(sales), (std::vector<std::string>{"special-1", "special-1/sale_bg.png",
                                                                   "special-1/version.json"}));
    // Copied into an ordered map of plain strings for one comparison. World packages share this
    // map with the scenes, so world-10001 appears under 10001, while sales are kept apart under
    // their names.
    std::map<int, std::string> scenes;
    for (const auto& [id, record] : SourceManager::localScenesVersion) scenes[id] = record.version;
    EXPECT_EQ(scenes, (std::map<int, std::string>{{5, "3"}, {6, "2"}, {10001, "2"}}));
    EXPECT_EQ(SourceManager::localSalesVersion.at("special-1").version, "7");
}

TEST_F(UnzipToolTest, ZipIsKeptUnlessAskedToRemoveIt) {
    ASSERT_TRUE(unzip({{"version.json", kRecord}}, false));
    EXPECT_TRUE(std::filesystem::exists(zipPath));
    // The same zip is installed over its own result, so a package that is already in place is no
    // obstacle.
    ASSERT_TRUE(tool->unzip_sync(zipPath, target, true));
    EXPECT_FALSE(std::filesystem::exists(zipPath));
}

}  // namespace
