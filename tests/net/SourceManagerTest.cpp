/*
 * Exercises how downloadable packages are tracked: the folder tree, the records found on disk, the
 * offers in a version reply, and what must be fetched as a result. The calls build on each other:
 * GlobalInitial() sets the roots, readLocalVersion() loads the installed records,
 * readLatestVersion() weighs an offer against them, and updateSceneVersion() or
 * updateSaleVersion() reads a record again after a download. That state sits in static members of
 * SourceManager, so the fixture clears it before each test. The closing tests need no fixture and
 * cover name parsing and the JSON form of the records.
 */
#include "net/download/SourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/utils/JsonUtil.h"
#include "net/download/AppVersion.h"
#include "net/download/SceneDownloadFeedback.h"
#include "net/download/SourceUtil.h"
#include "net/download/UIChangeFeedback.h"
#include "platform/files/FileUtils.h"
#include "tests/net/support/TestZip.h"
#include "tests/platform/ScratchFolder.h"

namespace {

// Gives each test a scratch folder as the writable path and an empty package state.
class SourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::resetInstance();
        // The path must go to the new FileUtils instance, and before GlobalInitial(), which builds
        // its folders under it.
        engine::FileUtils::getInstance()->setWritablePath(scratch.path());
        // An empty root makes GlobalInitial() derive one from the writable path. A root left by an
        // earlier test would be used as it stands, as with a root given by the host.
        SourceManager::downloadRoot.clear();
        SourceManager::latestScenesVersion.clear();
        SourceManager::latestSalesVersion.clear();
        SourceManager::localScenesVersion.clear();
        SourceManager::localSalesVersion.clear();
        SourceManager::scenesNeedUpdate.clear();
        SourceManager::salesNeedUpdate.clear();
        ASSERT_TRUE(SourceManager::GlobalInitial());
    }
    // The root points into this test's scratch folder, so it must not outlive the test.
    void TearDown() override { SourceManager::downloadRoot.clear(); }

    // The folder must end in "/", because the file name is joined straight onto it. For a sale
    // this writes the record alone; the picture that readLocalVersion() also wants is up to the
    // caller.
    void install(const std::string& folder, const std::string& name, const std::string& version) {
        scratch.write("download/" + folder + "version.json", lvtest::recordJson(name, version));
    }

    // A version reply offering the given records, read the way the version handler reads it.
    static AppVersion reply(const std::string& resources) {
        AppVersion version;
        // EXPECT rather than ASSERT, because gtest's fatal macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(JsonUtil::read(version, "{\"status\":1,\"resources\":[" + resources + "]}"));
        return version;
    }
    // The parts are pasted in unescaped, and urls must already be a JSON array, such as "[]" for a
    // package without a mirror.
    static std::string offer(const std::string& name, const std::string& version, bool force,
                             const std::string& urls = "[\"http://127.0.0.1:1/a.zip\"]") {
        return "{\"name\":\"" + name + "\",\"version\":\"" + version + "\",\"forceUpdate\":" +
               (force ? "true" : "false") + ",\"url\":" + urls + "}";
    }

    lvtest::ScratchFolder scratch;
};

TEST_F(SourceManagerTest, GlobalInitialBuildsTheTreeAndAppendsTheRoot) {
    const std::string root = scratch / "download/";
    EXPECT_EQ(SourceManager::downloadRoot, root);
    EXPECT_EQ(SourceManager::gameSourceRoot, root + "game/");
    EXPECT_EQ(SourceManager::worldRoot, root + "world/");
    EXPECT_EQ(SourceManager::salesRoot, root + "sales/");
    EXPECT_EQ(SourceManager::facebookRoot, root + "facebook/");
    for (const char* folder : {"game", "world", "sales", "facebook"}) {
        EXPECT_TRUE(std::filesystem::is_directory(root + folder)) << folder;
    }
    // Being last in the search paths, the download root is searched after the folders that were
    // there before it.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().back(), root);

    // A root the host gave without its final "/", and one that cannot be made.
    SourceManager::downloadRoot = scratch / "host-root";
    EXPECT_TRUE(SourceManager::GlobalInitial());
    EXPECT_EQ(SourceManager::gameSourceRoot, scratch / "host-root/game/");
    scratch.write("blocked", "a file where the folder should be");
    // A plain file already has this name, so no folder can be made there and the failure must
    // reach the caller.
    SourceManager::downloadRoot = scratch / "blocked/";
    EXPECT_FALSE(SourceManager::GlobalInitial());
}

TEST_F(SourceManagerTest, PackageFoldersAreNamedFromTheirNumber) {
    // Numbers are padded to at least two digits, so 5 gives 05SRC while 1000 stays as it is. The
    // switch from game/ to world/ falls between 9999 and 10000.
    const std::pair<int, std::string> cases[] = {
        {0, "game/00SRC/"},      {5, "game/05SRC/"},       {15, "game/15SRC/"},          {1000, "game/1000SRC/"},
        {9999, "game/9999SRC/"}, {10000, "world/10000SRC/"}, {10001, "world/10001SRC/"},
    };
    for (const auto& [id, folder] : cases) {
        EXPECT_EQ(SourceManager::sceneFolder(id), SourceManager::downloadRoot + folder) << id;
    }
    EXPECT_EQ(SourceManager::saleFolder("special-1"), SourceManager::salesRoot + "special-1/");
}

TEST_F(SourceManagerTest, InstalledPackagesAreReadFromDisk) {
    install("game/05SRC/", "scene-5", "3");
    install("game/1000SRC/", "champ-1000", "1");
    install("world/10001SRC/", "world-10001", "2");
    install("game/.06SRC.unpack/", "scene-6", "9");  // an unpack in progress is not a package
    scratch.write("download/game/07SRC/a.png", "no record");
    scratch.write("download/game/08SRC/version.json", "{broken");
    // The folder name has a number, yet the package is left out: the number that counts is the one
    // in the record's name.
    install("game/09SRC/", "scene-x", "1");  // a record without a number
    install("sales/special-1/", "special-1", "4");
    // A sale counts as installed when both its record and this picture are there; daily-2 and
    // daily-3 below each lack one of the two.
    scratch.write("download/sales/special-1/sale_bg.png", "png");
    install("sales/daily-2/", "daily-2", "1");  // no sale picture: broken
    scratch.write("download/sales/daily-3/sale_bg.png", "no record");

    SourceManager::readLocalVersion();

    std::map<int, std::string> scenes;
    // Reducing the records to their versions lets one comparison show both what was found and what
    // was skipped.
    for (const auto& [id, record] : SourceManager::localScenesVersion) scenes[id] = record.version;
    EXPECT_EQ(scenes, (std::map<int, std::string>{{5, "3"}, {1000, "1"}, {10001, "2"}}));
    ASSERT_EQ(SourceManager::localSalesVersion.size(), 1u);
    EXPECT_EQ(SourceManager::localSalesVersion.at("special-1").version, "4");

    // What the version request reports, numbers first, then sales by name.
    AppVersion request;
    request.packageName = "com.brightharbor.lumenvale";
    request.appVersion = "1.2";
    // Inside a request a package is written with its name and version alone, although
    // ResVersion::toJson() writes the flags and mirrors as well.
    request.resources = SourceManager::installedPackages();
    EXPECT_EQ(request.toJson(),
              "{\"packageName\":\"com.brightharbor.lumenvale\",\"appVersion\":\"1.2\",\"resources\":["
              "{\"name\":\"scene-5\",\"version\":\"3\"},{\"name\":\"champ-1000\",\"version\":\"1\"},"
              "{\"name\":\"world-10001\",\"version\":\"2\"},{\"name\":\"special-1\",\"version\":\"4\"}]}");
}

TEST_F(SourceManagerTest, OfferedPackagesDecideWhatNeedsADownload) {
    install("game/05SRC/", "scene-5", "3");
    install("game/06SRC/", "scene-6", "1");
    install("world/10001SRC/", "world-10001", "2");
    install("game/08SRC/", "scene-8", "1");
    SourceManager::readLocalVersion();

    // Each offer takes a different way through the decision, which needs the local records loaded
    // first. A package needs a download when it is forced and its installed version is missing or
    // different.
    SourceManager::readLatestVersion(reply(
        offer("scene-5", "4", true) + "," +        // installed older: needs it
        offer("scene-6", "9", false) + "," +       // not forced: never
        offer("scene-7", "1", true) + "," +        // not installed: needs it
        offer("world-10001", "2", true) + "," +    // same version: no
        offer("champ-1000", "1", true) + "," +
        offer("scene-x", "1", true) + "," +        // no number: logged, skipped
        offer("bonus-3", "1", true) + "," +        // unknown type: ignored
        offer("daily-1", "1", true) + "," +
        offer("special-../../x", "1", true) + "," +  // would leave the sales folder: refused
        "null,5"));                                 // null: a default record (ignored); 5: skipped

    std::vector<int> needed;
    for (const auto& [id, flag] : SourceManager::scenesNeedUpdate) {
        if (flag) needed.push_back(id);
    }
    // The flag has to be tested, not just the presence of an id, because an entry may also say
    // that no update is needed.
    EXPECT_EQ(needed, (std::vector<int>{5, 7, 1000}));
    // Being recorded as offered does not depend on needing a download: scenes 5, 6 and 7, world
    // 10001 and champ 1000 make five, though 6 is not forced and 10001 is current.
    EXPECT_EQ(SourceManager::latestScenesVersion.size(), 5u);
    EXPECT_EQ(SourceManager::latestSalesVersion.size(), 1u);
    EXPECT_TRUE(SourceManager::checkNeedUpdateScene(5));
    EXPECT_FALSE(SourceManager::checkNeedUpdateScene(6));
    // A number that was never offered reads as not needed.
    EXPECT_FALSE(SourceManager::checkNeedUpdateScene(42));

    // A later check adds new packages but replaces none.
    SourceManager::readLatestVersion(reply(offer("scene-5", "5", true) + "," + offer("scene-9", "1", true)));
    // The first offer stays in force, so the version a scene is compared with does not change
    // during a run.
    EXPECT_EQ(SourceManager::latestScenesVersion.at(5).version, "4");
    EXPECT_TRUE(SourceManager::checkNeedUpdateScene(9));

    // A download that brought version 4 settles scene 5; one whose record is missing leaves 7 needed.
    install("game/05SRC/", "scene-5", "4");
    SourceManager::updateSceneVersion(5);
    // No version.json exists for scene 7, so nothing is entered as installed and its need stays
    // set, which leaves room for another attempt.
    SourceManager::updateSceneVersion(7);
    EXPECT_FALSE(SourceManager::checkNeedUpdateScene(5));
    EXPECT_EQ(SourceManager::localScenesVersion.at(5).version, "4");
    EXPECT_TRUE(SourceManager::checkNeedUpdateScene(7));
    EXPECT_EQ(SourceManager::localScenesVersion.count(7), 0u);
}

TEST_F(SourceManagerTest, ALaterVersionCheckInTheSameRunAddsPackagesButReplacesNone) {
    install("game/05SRC/", "scene-5", "4");
    install("sales/special-1/", "special-1", "2");
    scratch.write("download/sales/special-1/sale_bg.png", "png");
    SourceManager::readLocalVersion();
    // This first reply fixes the versions to compare with: 4 for scene 5 and 2 for special-1, both
    // equal to what is installed.
    SourceManager::readLatestVersion(reply(offer("scene-5", "4", true) + "," + offer("special-1", "2", true)));

    // The start-up scene runs again in the same process and its version check offers newer packages.
    SourceManager::readLatestVersion(reply(offer("scene-5", "5", true) + "," + offer("special-1", "3", true) + "," +
                                           offer("scene-9", "1", true) + "," + offer("daily-2", "1", true)));

    EXPECT_EQ(SourceManager::latestScenesVersion.at(5).version, "4");
    EXPECT_EQ(SourceManager::latestSalesVersion.at("special-1").version, "2");
    EXPECT_EQ(SourceManager::latestScenesVersion.at(9).version, "1");
    EXPECT_EQ(SourceManager::latestSalesVersion.at("daily-2").version, "1");
    // What is installed matches what was offered first, so only the new packages need a download.
    EXPECT_FALSE(SourceManager::checkNeedUpdateScene(5));
    EXPECT_TRUE(SourceManager::checkNeedUpdateScene(9));
    // special-1 is left out although the second reply offered version 3, because the version held
    // for it is still 2.
    SourceManager::readSalesNeedUpdate({"special-1", "daily-2"});
    ASSERT_EQ(SourceManager::salesNeedUpdate.size(), 1u);
    EXPECT_EQ(SourceManager::salesNeedUpdate[0].name, "daily-2");
}

TEST_F(SourceManagerTest, SalePackagesToFetchFollowTheOfferOrder) {
    install("sales/special-1/", "special-1", "1");
    scratch.write("download/sales/special-1/sale_bg.png", "png");
    install("sales/special-2/", "special-2", "2");
    scratch.write("download/sales/special-2/sale_bg.png", "png");
    SourceManager::readLocalVersion();
    SourceManager::readLatestVersion(reply(
        offer("special-1", "2", true) + "," +         // installed older
        offer("special-2", "2", true) + "," +         // current
        offer("special-3", "1", true, "[]") + "," +   // no mirror
        offer("special-4", "1", false) + "," +        // not forced
        offer("daily-5", "1", true)));                // not installed

    // The result follows the order of this list, not of the reply, and keeps repeats: daily-5 is
    // named twice and comes out twice. special-2 is current, special-3 has no mirror, special-4 is
    // not forced and special-9 was not offered, so these four drop out.
    SourceManager::readSalesNeedUpdate({"special-2", "daily-5", "special-1", "special-3", "special-4", "special-9",
                                        "daily-5"});
    std::vector<std::string> names;
    for (const ResVersion& record : SourceManager::salesNeedUpdate) names.push_back(record.name);
    EXPECT_EQ(names, (std::vector<std::string>{"daily-5", "special-1", "daily-5"}));
    EXPECT_TRUE(SourceManager::checkNeedUpdateSales());

    // No picture is written here, yet the sale is entered: updateSaleVersion() goes by the record,
    // unlike the full scan in readLocalVersion().
    install("sales/daily-5/", "daily-5", "1");
    SourceManager::updateSaleVersion("daily-5");
    // Without a record on disk the call adds no entry, as with scenes.
    SourceManager::updateSaleVersion("special-7");
    EXPECT_EQ(SourceManager::localSalesVersion.at("daily-5").version, "1");
    EXPECT_EQ(SourceManager::localSalesVersion.count("special-7"), 0u);
}

// The type is the text before the first "-", and the number is the part between it and the next
// one. So "scene-5-b" still gives 5, while "scene--5" has an empty part there and gives none.
// 99999999999 does not fit an int and counts as no number instead of being cut down.
TEST(SourceUtilTest, NamesSplitIntoTypeAndNumber) {
    struct Case {
        const char* name;
        const char* type;
        bool hasNumber;
        int number;
    };
    const Case cases[] = {
        {"scene-5", "scene", true, 5},       {"world-10001", "world", true, 10001}, {"scene-5-b", "scene", true, 5},
        {"scene-x", "scene", false, 0},      {"scene", "scene", false, 0},          {"scene--5", "scene", false, 0},
        {"scene-", "scene", false, 0},       {"scene-+5", "scene", false, 0},       {"-5", "", true, 5},
        {"scene-99999999999", "scene", false, 0},
    };
    for (const Case& c : cases) {
        std::string type;
        int number = 0;
        SourceUtil::getResType(c.name, type);
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(SourceUtil::getResNumber(c.name, number), c.hasNumber) << c.name;
        // The number is compared just when one was found, so callers should rely on the return
        // value before using it.
        if (c.hasNumber) {
            EXPECT_EQ(number, c.number) << c.name;
        }
    }
}

// These names are joined onto folder paths, so separators, a drive colon, control characters and a
// leading dot are refused. The leading dot covers "." and ".." as well as hidden folders. Blanks
// are allowed, as in "Gold Pack 2".
TEST(SourceUtilTest, OnlyPlainNamesMayBecomePathParts) {
    for (const char* name : {"special-1", "daily-2", "scene-5", "Gold Pack 2"}) {
        EXPECT_TRUE(SourceUtil::isPlainName(name)) << name;
    }
    for (const char* name : {"", ".", "..", ".hidden", "a/b", "../x", "a\\b", "C:x", "a\nb", "/abs"}) {
        EXPECT_FALSE(SourceUtil::isPlainName(name)) << name;
    }
}

TEST(PackageRecordTest, VersionReplyReadsEveryMemberOrItsDefault) {
    AppVersion version;
    version.status = 7;
    EXPECT_TRUE(JsonUtil::read(version, "null"));
    EXPECT_EQ(version.status, 7);  // null reads nothing

    // An empty object, unlike null, does overwrite: the 7 from before falls back to the default 0.
    EXPECT_TRUE(JsonUtil::read(version, "{}"));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.appVersion, "");

    // A reply must be one complete JSON object; an array or a text that breaks off makes the read
    // fail.
    EXPECT_FALSE(JsonUtil::read(version, "[]"));
    EXPECT_FALSE(JsonUtil::read(version, "{\"status\":1"));

    // Wrong types inside a readable reply do not fail it. In a list, null becomes a default
    // element and a number is skipped, so three resources give two records and four urls give
    // three texts. A list member that is not a list reads as empty.
    ASSERT_TRUE(JsonUtil::read(version,
        "{\"packageName\":\"p\",\"status\":1,\"appVersion\":\"1.3\",\"forceUpdate\":true,\"hasUpdate\":1,"
        "\"resources\":[null,7,{\"name\":\"scene-5\",\"version\":\"2\",\"url\":[\"u1\",null,3,\"u2\"]}],"
        "\"entrys\":[\"https://127.0.0.1:1/\",null,2],\"downloads\":\"not a list\"}"));
    EXPECT_EQ(version.status, 1);
    EXPECT_TRUE(version.forceUpdate);
    EXPECT_FALSE(version.hasUpdate);  // only true is true
    ASSERT_EQ(version.resources.size(), 2u);
    EXPECT_EQ(version.resources[0].version, "0");  // null: a default record
    EXPECT_EQ(version.resources[1].url, (std::vector<std::string>{"u1", "", "u2"}));
    EXPECT_EQ(version.entrys, (std::vector<std::string>{"https://127.0.0.1:1/", ""}));
    EXPECT_TRUE(version.downloads.empty());

    // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, the status of a good reply, so it
    // has to fall back to 0.
    EXPECT_TRUE(JsonUtil::read(version, "{\"status\":4294967297}"));
    EXPECT_EQ(version.status, 0);  // not a 32-bit integer
}

TEST(PackageRecordTest, WrittenTextsAreEscapedJson) {
    ResVersion record;
    record.name = "special \"gold\"\\";
    record.url = {"http://127.0.0.1/a.zip"};
    EXPECT_EQ(record.toJson(),
              "{\"name\":\"special \\\"gold\\\"\\\\\",\"version\":\"0\",\"forceUpdate\":false,\"hasUpdate\":false,"
              "\"url\":[\"http://127.0.0.1/a.zip\"]}");
    // Reading the text back shows that quotes and backslashes survive the round trip.
    ResVersion back;
    ASSERT_TRUE(JsonUtil::read(back, record.toJson()));
    EXPECT_EQ(back.name, record.name);

    AppVersion empty;
    // Just these three members are written, even though reading fills many more.
    EXPECT_EQ(empty.toJson(), "{\"packageName\":\"\",\"appVersion\":\"0\",\"resources\":[]}");
    EXPECT_EQ((SceneDownloadFeedback{5, 12, 1, 0}).toJson(), "{\"scene\":5,\"level\":12,\"download\":1,\"trydownload\":0}");
    UIChangeFeedback settings{true, false, true};
    EXPECT_EQ(settings.toJson(), "{\"SoundEffect\":true,\"Music\":false,\"Message\":true}");
    // equal() compares by value; the second pair differs in the middle flag alone.
    EXPECT_TRUE(settings.equal(UIChangeFeedback{true, false, true}));
    EXPECT_FALSE(settings.equal(UIChangeFeedback{true, true, true}));
}

}  // namespace
