/*
 * Runs package downloads end to end against a local test server: mirror choice, transfer,
 * unpacking and the version tables in SourceManager, then compares the files left on disk. The
 * fixture puts the client's writable path and the server's content folder inside one scratch
 * folder, so a test can offer a package, download it and inspect both sides. Running transfers
 * report through callbacks delivered while the engine is stepped, so tests wait with stepUntil on
 * a flag that a callback sets. SourceManager's tables are static and outlive a test, so the
 * fixture clears them. The final test drives the unzip tool alone, without a server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/download/AppVersion.h"
#include "net/download/SceneDownloader.h"
#include "net/download/SourceManager.h"
#include "net/download/UnzipTool.h"
#include "net/handlers/CheckVersionHandler.h"
#include "net/handlers/LoginHandler.h"
#include "platform/files/FileUtils.h"
#include "platform/store/KeyValueStore.h"
#include "testserver/DeadRoot.h"
#include "testserver/TestServer.h"
#include "tests/net/support/EngineStep.h"
#include "tests/net/support/ServerLink.h"
#include "tests/net/support/TestZip.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;
using lvtest::ZipEntry;
using Files = std::map<std::string, std::string>;

// The two records differ only in their version: "3" is what installOld puts on disk and "4" is
// what an offered package carries, so the version in localScenesVersion tells which one is
// installed.
const std::string kOldRecord = lvtest::recordJson("scene-5", "3");
const std::string kNewRecord = lvtest::recordJson("scene-5", "4");

// The content folder lies in the same scratch folder the client writes to, which is why
// clientFiles has to leave it out.
testserver::ServerOptions contentOptions(const lvtest::ScratchFolder& scratch) {
    testserver::ServerOptions options;
    options.contentDir = scratch / "content";
    return options;
}

class PackageDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        nettest::startEngine();
        engine::FileUtils::resetInstance();
        // Set before GlobalInitial, because installOld writes to app/download/game by literal path
        // while the tests read the same folder through SourceManager::gameSourceRoot; the two must
        // agree.
        engine::FileUtils::getInstance()->setWritablePath(scratch / "app/");
        // Static state left by an earlier test would otherwise decide which packages this one sees
        // as offered or outdated.
        SourceManager::downloadRoot.clear();
        SourceManager::latestScenesVersion.clear();
        SourceManager::latestSalesVersion.clear();
        SourceManager::scenesNeedUpdate.clear();
        ASSERT_TRUE(SourceManager::GlobalInitial());
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(dead.ok());
        link.emplace(server.root());
        // Reports are accepted only from an account that logged in.
        UserData::uuid = "0123456789abcdef0123456789abcdef";
        std::optional<int> loggedIn;
        LoginHandler::send([&](int status, void*) { loggedIn = status; }, nullptr);
        // The answer has to arrive here, since the callback writes to a local variable that is
        // gone once SetUp returns.
        ASSERT_TRUE(nettest::stepUntil([&] { return loggedIn.has_value(); }));
    }
    void TearDown() override {
        // The link was built from the server's root, so it goes while the server and the engine
        // are still running.
        link.reset();
        SourceManager::downloadRoot.clear();
        nettest::stopEngine();
    }

    // A package on the server: the zip made here, its record through the server's content store.
    void offer(const std::string& name, const std::vector<ZipEntry>& entries, const std::string& version = "4") {
        // Does nothing if the folder exists, so a test can offer several packages or offer the
        // same name again.
        std::filesystem::create_directories(scratch / "content");
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(lvtest::writeZip(scratch / ("content/" + name + ".zip"), entries));
        testserver::Package package;
        package.name = name;
        package.version = version;
        ASSERT_TRUE(server.content().addRecord(package));
    }
    // The server's root already ends in a slash, so "content/" is appended directly.
    std::string mirror(const std::string& name) const { return server.root() + "content/" + name + ".zip"; }

    // Puts version 3 of scene 5 on disk by hand, then rereads the local versions so that
    // SourceManager's table agrees with the folder. No offered package contains old.png, so its
    // presence afterwards tells whether the old folder was replaced or merely written over.
    void installOld() {
        scratch.write("app/download/game/05SRC/version.json", kOldRecord);
        scratch.write("app/download/game/05SRC/old.png", "old");
        SourceManager::readLocalVersion();
    }

    // An empty ok means the download has not completed, which is different from false, a completed
    // failure. The progress values are kept in the order they were reported.
    struct Run {
        std::optional<bool> ok;
        std::vector<float> progress;
    };
    // Downloads scene 5 from the mirrors and steps the engine until it completes.
    Run download(const std::vector<std::string>& urls) {
        // The callbacks write into this local by reference, so the completion has to be waited for
        // before the function returns.
        Run run;
        auto downloader = std::make_shared<SceneDownloader>(
            5, [&run](float p) { run.progress.push_back(p); }, [&run](bool ok) { run.ok = ok; });
        downloader->download(urls, "scene-5", SourceManager::gameSourceRoot);
        EXPECT_TRUE(nettest::stepUntil([&] { return run.ok.has_value(); }));
        return run;
    }

    // Files anywhere under the scratch folder except the server's own content folder, once the saves
    // asked for so far have landed.
    Files clientFiles() const {
        // A save landing between two snapshots would look like a change made by the download.
        engine::KeyValueStore::getInstance()->waitForWrites();
        Files all = lvtest::filesBelow(scratch.path());
        Files client;
        for (const auto& [path, data] : all) {
            // Searching backwards from position 0 can match only at the very start:
            // "content/scene-5.zip" is dropped, while "app/content/x" would be kept.
            if (path.rfind("content/", 0) != 0) client[path] = data;
        }
        return client;
    }

    // The download reports that reached the server, as their JSON texts.
    std::vector<std::string> reports() {
        std::vector<std::string> texts;
        for (const auto& entry : server.journal().entries("feedback")) {
            com::brightharbor::lumenvale::dao::thrift::SimpleRequest request;
            // Entries that do not decode, or that carry another inum1, are passed over, so other
            // feedback does not disturb the comparison.
            if (entry.decode(request) && request.inum1 == 10) texts.push_back(request.msg);
        }
        return texts;
    }

    // The order of these members matters: the server's options are computed from scratch, so the
    // folder must be built first, and since members are destroyed in reverse it also outlives the
    // server.
    lvtest::ScratchFolder scratch;
    testserver::TestServer server{contentOptions(scratch)};
    testserver::DeadRoot dead;
    std::optional<lvtest::ServerLink> link;
};

TEST_F(PackageDownloadTest, OfferedVenuePackageIsDownloadedUnpackedAndRecorded) {
    // "music/" is a folder entry without data. It does not appear in the expected result below,
    // because that lists files only.
    const std::vector<ZipEntry> entries = {
        {"version.json", kNewRecord}, {"bg.png", "picture"}, {"music/", ""}, {"music/spin.mp3", "sound"}};
    offer("scene-5", entries);
    // The level comes back in the report compared at the end of the test.
    UserData::level = 12;

    // The version check offers the package with the server as its mirror.
    std::optional<int> checked;
    CheckVersionHandler::send([&](int status, void*) { checked = status; }, nullptr);
    ASSERT_TRUE(nettest::stepUntil([&] { return checked.has_value(); }));
    // Nothing is installed in the fresh scratch folder, so the offered version 4 has to count as a
    // needed update.
    SourceManager::readLocalVersion();
    SourceManager::readLatestVersion();
    ASSERT_TRUE(SourceManager::checkNeedUpdateScene(5));
    // A copy, so the mirror list stays valid whatever happens to the table during the download.
    const ResVersion offered = SourceManager::latestScenesVersion.at(5);

    Run run = download(offered.url);
    ASSERT_TRUE(*run.ok);
    EXPECT_EQ(lvtest::filesBelow(SourceManager::sceneFolder(5)),
              (Files{{"version.json", kNewRecord}, {"bg.png", "picture"}, {"music/spin.mp3", "sound"}}));
    EXPECT_EQ(SourceManager::localScenesVersion.at(5).version, "4");
    EXPECT_FALSE(SourceManager::checkNeedUpdateScene(5));
    EXPECT_TRUE(SceneDownloader::s_workerList.empty());
    EXPECT_FALSE(std::filesystem::exists(SourceManager::gameSourceRoot + "scene-5"));  // the zip is gone
    ASSERT_FALSE(run.progress.empty());
    // Equal neighbours pass this check: progress may repeat a value but must not fall.
    EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
    EXPECT_FLOAT_EQ(run.progress.back(), 100.0f);

    // The report travels separately from the completion callback, so it may reach the server after
    // the download has ended.
    ASSERT_TRUE(server.journal().waitForCount("feedback", 1, 5000ms));
    // The value of "download" is 1 here, where nothing was installed before; the fallback test,
    // which starts from an installed version 3, expects 0.
    EXPECT_EQ(reports(), std::vector<std::string>{"{\"scene\":5,\"level\":12,\"download\":1,\"trydownload\":0}"});
}

// The first mirror fails at a different stage in each case: connecting, finding the file, and
// unpacking what arrived. The outcome has to be the same as if only the second mirror had been
// listed.
TEST_F(PackageDownloadTest, FailedMirrorFallsBackToTheNext) {
    offer("scene-5", {{"version.json", kNewRecord}, {"a.png", "A"}});
    // This zip is well formed but has no version.json, so it transfers completely and is rejected
    // only afterwards.
    offer("broken", {{"a.png", "no record in here"}});
    installOld();
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a dead first mirror", {dead.root() + "scene-5.zip", mirror("scene-5")}},
        {"a missing file first", {server.root() + "content/nothing.zip", mirror("scene-5")}},
        {"a first package that does not unpack", {mirror("broken"), mirror("scene-5")}},
    };
    for (const auto& [what, urls] : cases) {
        SCOPED_TRACE(what);
        // The round before left version 4 in the table, so the version check below would pass
        // without a download. This sets it back to 3.
        installOld();
        // Without this the wait for one report would be met at once by the report of the previous
        // round.
        server.journal().clear();
        Run run = download(urls);
        ASSERT_TRUE(*run.ok);
        EXPECT_EQ(lvtest::filesBelow(SourceManager::sceneFolder(5)), (Files{{"version.json", kNewRecord}, {"a.png", "A"}}));
        EXPECT_EQ(SourceManager::localScenesVersion.at(5).version, "4");
        // Moving on to the next mirror must not make progress fall, even when the first package
        // had already been transferred in full.
        EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
        EXPECT_FLOAT_EQ(run.progress.back(), 100.0f);
        ASSERT_TRUE(server.journal().waitForCount("feedback", 1, 5000ms));
        EXPECT_EQ(reports(), std::vector<std::string>{"{\"scene\":5,\"level\":" + std::to_string(UserData::level) +
                                                      ",\"download\":0,\"trydownload\":0}"});
    }
}

// Each package has to be refused as a whole, including its valid entries, and a failed download
// must leave version 3 usable.
TEST_F(PackageDownloadTest, HostilePackagesFailWithTheOldInstallationIntact) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        bool truncate = false;
    };
    // The deeper case enters music and leaves it again with its first "..", so it still names a
    // path three levels above the unpack folder, against two in the plain case. Looking only at
    // the start of the name would not catch it. The link case spreads the escape over two entries:
    // the second name has no ".." at all.
    const Case cases[] = {
        {"truncated", {{"version.json", kNewRecord}, {"a.png", std::string(20000, 'a')}}, true},
        {"a ../ entry", {{"version.json", kNewRecord}, {"../../escaped.txt", "x"}}},
        {"a deeper ../ entry", {{"version.json", kNewRecord}, {"music/../../../../escaped.txt", "x"}}},
        {"symbolic-link entries", {{"version.json", kNewRecord}, {"up", "../../..", true}, {"up/escaped.txt", "x"}}},
        {"no version.json", {{"a.png", "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOld();
        offer("scene-5", c.entries);
        if (c.truncate) {
            const std::string zip = scratch / "content/scene-5.zip";
            // The cut comes after offer, which writes the zip afresh. A zip ends with its
            // directory and a closing record of 22 bytes when there is no archive comment, so
            // losing 40 bytes removes that record and part of the directory.
            std::filesystem::resize_file(zip, std::filesystem::file_size(zip) - 40);
        }
        // Covers the whole scratch folder and not just the game folder, so a file that an entry
        // placed higher up would show as a difference.
        const Files before = clientFiles();
        server.journal().clear();

        Run run = download({mirror("scene-5")});
        EXPECT_FALSE(*run.ok);
        // Nothing written anywhere, the old package and its version as they were, no report.
        EXPECT_EQ(clientFiles(), before);
        EXPECT_EQ(SourceManager::localScenesVersion.at(5).version, "3");
        // This list includes folders, so an empty leftover folder would show here although the
        // file comparison above cannot see it.
        EXPECT_EQ(lvtest::pathsBelow(SourceManager::gameSourceRoot),
                  (std::vector<std::string>{"05SRC", "05SRC/old.png", "05SRC/version.json"}));
        EXPECT_TRUE(SceneDownloader::s_workerList.empty());
        EXPECT_EQ(server.journal().count("feedback"), 0u);
    }
}

// A refusal calls the completion callback inside download itself, which is why the results are
// compared without stepping the engine first.
TEST_F(PackageDownloadTest, RefusedStartsCompleteAtOnce) {
    offer("scene-5", {{"version.json", kNewRecord}});
    std::vector<bool> results;
    auto record = [&results](bool ok) { results.push_back(ok); };

    // The first call has no mirrors; the second has a name that would lead out of the target
    // folder. The progress callback may be null.
    std::make_shared<SceneDownloader>(5, nullptr, record)->download({}, "scene-5", SourceManager::gameSourceRoot);
    std::make_shared<SceneDownloader>(5, nullptr, record)->download({mirror("scene-5")}, "../scene-5",
                                                                    SourceManager::gameSourceRoot);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));

    // A second download of the same venue while the first runs.
    std::optional<bool> first;
    // The running download reports into its own variable, so the refusal of the second one cannot
    // be mistaken for its result.
    auto running = std::make_shared<SceneDownloader>(5, nullptr, [&first](bool ok) { first = ok; });
    running->download({mirror("scene-5")}, "scene-5", SourceManager::gameSourceRoot);
    std::make_shared<SceneDownloader>(5, nullptr, record)->download({mirror("scene-5")}, "scene-5",
                                                                    SourceManager::gameSourceRoot);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    // Refusing the duplicate must not disturb the download already under way, which still
    // succeeds.
    ASSERT_TRUE(nettest::stepUntil([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);
}

TEST_F(PackageDownloadTest, DetachedDownloadStillRecordsItsVersion) {
    offer("scene-5", {{"version.json", kNewRecord}});
    // Both callbacks set the same flag, so a call to either one after the cancel is noticed.
    bool called = false;
    auto downloader = std::make_shared<SceneDownloader>(5, [&called](float) { called = true; },
                                                        [&called](bool) { called = true; });
    downloader->download({mirror("scene-5")}, "scene-5", SourceManager::gameSourceRoot);
    downloader->cancelCallbacks();  // the world view went away
    downloader.reset();
    // No callback will announce the end and the test has given up its pointer, so the wait watches
    // the static worker list. The version has to be recorded by the time that list is empty.
    ASSERT_TRUE(nettest::stepUntil([] { return SceneDownloader::s_workerList.empty(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(SourceManager::localScenesVersion.at(5).version, "4");
}

TEST_F(PackageDownloadTest, SalePackagesAreFetchedOneAfterAnother) {
    // The older special-1 stays installed at version 1 and will fail on both mirrors, while
    // daily-2 is not installed and succeeds on its second. One run therefore covers a failed
    // update and a fresh installation.
    scratch.write("app/download/sales/special-1/version.json", lvtest::recordJson("special-1", "1"));
    scratch.write("app/download/sales/special-1/sale_bg.png", "old sale");
    offer("daily-2", {{"version.json", lvtest::recordJson("daily-2", "4")}, {"sale_bg.png", "new daily"}});
    SourceManager::readLocalVersion();
    AppVersion reply;
    auto offerSale = [](const std::string& name, std::vector<std::string> urls) {
        ResVersion record;
        record.name = name;
        record.version = "4";
        record.forceUpdate = true;
        record.url = std::move(urls);
        return record;
    };
    reply.resources = {offerSale("special-1", {dead.root() + "a.zip", server.root() + "content/none.zip"}),
                       offerSale("daily-2", {dead.root() + "b.zip", mirror("daily-2")})};
    SourceManager::readLatestVersion(reply);
    SourceManager::readSalesNeedUpdate({"special-1", "daily-2"});
    // Both count as outdated: special-1 would go from 1 to 4, and daily-2 has no local version.
    ASSERT_EQ(SourceManager::salesNeedUpdate.size(), 2u);

    std::vector<float> progress;
    std::optional<bool> done;
    SourceManager::downloadAllScales([&](float p) { progress.push_back(p); }, [&](bool ok) { done = ok; });
    ASSERT_TRUE(nettest::stepUntil([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);  // the first package failed on every mirror
    // One failure turns the overall result false but does not stop the sequence; the results
    // follow the order in which the sales were listed.
    EXPECT_EQ(SourceManager::salesResults(), (std::vector<bool>{false, true}));
    EXPECT_EQ(SourceManager::localSalesVersion.at("special-1").version, "1");
    EXPECT_EQ(SourceManager::localSalesVersion.at("daily-2").version, "4");
    EXPECT_EQ(lvtest::filesBelow(SourceManager::saleFolder("daily-2")),
              (Files{{"version.json", lvtest::recordJson("daily-2", "4")}, {"sale_bg.png", "new daily"}}));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress covers the whole sequence and reaches 100 even though one package failed.
    EXPECT_FLOAT_EQ(progress.back(), 100.0f);

    // Nothing to fetch: neither callback.
    SourceManager::salesNeedUpdate.clear();
    bool called = false;
    SourceManager::downloadAllScales([&](float) { called = true; }, [&](bool) { called = true; });
    EXPECT_FALSE(called);
}

// A sale sequence started while another one runs (a re-login's start-up) cancels it: only the last
// one started reports, and it asks for a package only once the one in transfer has let go of it.
TEST_F(PackageDownloadTest, LaterSaleSequenceCancelsTheRunningOneAndWaitsForItsFile) {
    const Files unpacked{{"version.json", lvtest::recordJson("daily-2", "4")}, {"sale_bg.png", "new daily"}};
    offer("daily-2", {{"version.json", unpacked.at("version.json")}, {"sale_bg.png", "new daily"}});
    AppVersion reply;
    ResVersion record;
    record.name = "daily-2";
    record.version = "4";
    record.forceUpdate = true;
    record.url = {mirror("daily-2")};
    reply.resources = {record};
    SourceManager::readLatestVersion(reply);
    const std::string zip = "content/daily-2.zip";

    // With one later sequence, the running one is replaced directly. With two, the middle one is
    // cancelled while still waiting, before it has asked for anything.
    for (const int later : {1, 2}) {
        SCOPED_TRACE(testing::Message() << later << " later sequence(s)");
        // The previous round installed the package, so the folder is removed and the local
        // versions are reread to make it needed again.
        std::filesystem::remove_all(SourceManager::saleFolder("daily-2"));
        SourceManager::readLocalVersion();
        SourceManager::readSalesNeedUpdate({"daily-2"});
        ASSERT_EQ(SourceManager::salesNeedUpdate.size(), 1u);
        // The journal is not cleared between rounds, so try numbers keep rising: the first round
        // holds try 1 and expects 2, the second finds two entries, holds try 3 and expects 4.
        const int first = static_cast<int>(server.journal().count(zip)) + 1;
        // Holding the reply keeps the first transfer open, so the sequences overlap for certain
        // and not by luck of timing.
        server.scenario().hold(zip, first);

        struct Calls {
            int progress = 0;
            std::vector<bool> done;
        };
        std::vector<Calls> calls(later + 1);
        auto start = [&calls](int i) {
            SourceManager::downloadAllScales([&calls, i](float) { ++calls[i].progress; },
                                             [&calls, i](bool ok) { calls[i].done.push_back(ok); });
        };
        start(0);
        // A limit of 0 ms makes this a plain check, so the engine keeps being stepped between
        // looks.
        ASSERT_TRUE(nettest::stepUntil([&] { return server.waitForTry(zip, first, 0ms); }));
        for (int i = 1; i <= later; ++i) start(i);
        ASSERT_TRUE(nettest::stepUntil([&] { return server.waitForTry(zip, first + 1, 0ms); }));
        // By the time the second request arrives, the client of the held one must have gone;
        // otherwise two transfers could write the same file.
        EXPECT_FALSE(server.clientWaits(zip, first));
        server.scenario().release(zip);
        ASSERT_TRUE(nettest::stepUntil([&] { return !calls.back().done.empty(); }));

        EXPECT_EQ(calls.back().done, std::vector<bool>{true});
        EXPECT_GT(calls.back().progress, 0);
        for (int i = 0; i < later; ++i) {
            EXPECT_EQ(calls[i].progress, 0) << i;
            EXPECT_TRUE(calls[i].done.empty()) << i;
        }
        // The cancelled ones in between never asked.
        ASSERT_TRUE(server.journal().waitForCount(zip, first + 1, 10s));
        EXPECT_EQ(static_cast<int>(server.journal().count(zip)), first + 1);
        EXPECT_EQ(SourceManager::salesResults(), std::vector<bool>{true});
        EXPECT_EQ(SourceManager::localSalesVersion.at("daily-2").version, "4");
        // Comparing everything below the sales root would also reveal a leftover zip or partial
        // file.
        EXPECT_EQ(lvtest::filesBelow(SourceManager::salesRoot), (Files{{"daily-2/version.json", unpacked.at("version.json")},
                                                                       {"daily-2/sale_bg.png", "new daily"}}));
    }
}

TEST(UnzipProgressTest, AsyncUnpackReportsEachFileOnTheEngineThread) {
    nettest::startEngine();
    engine::FileUtils::resetInstance();
    lvtest::ScratchFolder scratch;
    std::vector<ZipEntry> entries = {{"version.json", kNewRecord}};
    // Together with version.json this makes 20 files, the total expected in every progress call.
    for (int i = 0; i < 19; ++i) entries.push_back({"f" + std::to_string(i) + ".png", "x"});
    ASSERT_TRUE(lvtest::writeZip(scratch / "p.zip", entries));

    std::vector<int> done;
    std::optional<bool> finished;
    // The test thread steps the engine, so it is the engine thread here.
    std::thread::id engineThread = std::this_thread::get_id();
    bool allOnEngine = true;
    auto tool = UnzipTool::create(
        [&](int n, int total, const std::string&) {
            EXPECT_EQ(total, 20);
            done.push_back(n);
            // Once false this stays false, so a single call on another thread is enough to fail
            // the check.
            allOnEngine = allOnEngine && std::this_thread::get_id() == engineThread;
        },
        [&](bool ok, const std::string&) { finished = ok; });
    tool->unzip_async(scratch / "p.zip", scratch / "pkg", true);
    tool.reset();  // the thread keeps the tool alive
    ASSERT_TRUE(nettest::stepUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    // One report per file, counted after it is done: the numbers start at 1, not 0, and end at the
    // total.
    ASSERT_EQ(done.size(), 20u);
    EXPECT_EQ(done.front(), 1);
    EXPECT_EQ(done.back(), 20);
    EXPECT_TRUE(allOnEngine);
    EXPECT_FALSE(std::filesystem::exists(scratch / "p.zip"));
    nettest::stopEngine();
}

}  // namespace
