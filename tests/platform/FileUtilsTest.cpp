/*
 * Checks the file layer on real files in a scratch folder, then the property list parser and the
 * Value type that carries its results. The fixture gives each of its tests a fresh FileUtils whose
 * resource root and writable folder both lie in that scratch folder. Files are planted either
 * through the scratch folder, which FileUtils does not notice, or through FileUtils itself, and
 * the lookup tests depend on that difference. Log output is captured, so a malformed property list
 * can be checked for the record it leaves. The last two tests use the parser and Value directly
 * and need no fixture.
 */
#include "platform/files/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/files/PlistParser.h"
#include "platform/log/SystemLog.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Rebuilds the FileUtils singleton around every test, because search paths and remembered lookups
// live in it and would otherwise leak from one test into the next.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset must come before getInstance, or the pointer kept here would belong to the
        // instance being dropped.
        FileUtils::resetInstance();
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(folder / "assets");
        files->setWritablePath(folder / "writable");
        // Captured records are what takeCaptured hands back later, so capturing has to be on
        // before the test body runs.
        engine::SystemLog::setCapturing(true);
    }
    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        FileUtils::resetInstance();
    }

    // googletest calls TearDown before members are destroyed, so this object outlives the
    // FileUtils instance that points into it.
    lvtest::ScratchFolder folder;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrderAndTheDownloadRootNeverShadowsBundledFiles) {
    // The same name is planted under three roots with different contents, so the text read back
    // tells which root won.
    folder.write("assets/ui/button.png", "bundled");
    folder.write("assets/hd/ui/button.png", "hd");
    folder.write("writable/download/ui/button.png", "downloaded");
    folder.write("writable/download/game/05SRC/bg.png", "venue");

    // Relative entries are taken from the resource root: "hd" becomes assets/hd/ and the empty
    // entry becomes assets/ itself.
    files->setSearchPaths({"hd", ""});
    // The download root is appended, as the launch does.
    files->addSearchPath(files->getWritablePath() + "download");

    // Paths are reported absolute and with a closing slash, even though "download" was added
    // without one.
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{folder / "assets/hd/", folder / "assets/", folder / "writable/download/"}));
    EXPECT_EQ(files->getStringFromFile("ui/button.png"), "hd");
    // Neither bundled root has this file, so the search falls through to the last entry.
    EXPECT_EQ(files->fullPathForFilename("game/05SRC/bg.png"), folder / "writable/download/game/05SRC/bg.png");
    EXPECT_EQ(files->fullPathForFilename("nothing.png"), "");

    // Setting the list replaces it whole, so the hd and download entries are gone until the next
    // line appends download again.
    files->setSearchPaths({""});
    files->addSearchPath(folder / "writable/download/");
    EXPECT_EQ(files->getStringFromFile("ui/button.png"), "bundled");

    // Asking for the front puts a path first; adding a path twice keeps one entry.
    files->addSearchPath(folder / "writable/download", true);
    // The empty path resolves to assets/, which is already listed, so the list stays at two
    // entries with download still in front.
    files->addSearchPath("", false);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{folder / "writable/download/", folder / "assets/"}));
    // The name gave "bundled" a moment ago; the new order must override that remembered answer.
    EXPECT_EQ(files->getStringFromFile("ui/button.png"), "downloaded");
}

TEST_F(FileUtilsTest, ReadsBytesAndTextByNameOrAbsolutePath) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a". The four bytes are a, zero, b and 0xff.
    std::string binary("a\0b\xff", 4);
    std::string full = folder.write("assets/data.bin", binary);

    // This read goes by a name resolved through the search paths, the next one by the absolute
    // path that write returned.
    EXPECT_EQ(files->getDataFromFile("data.bin"), engine::Data(binary.begin(), binary.end()));
    EXPECT_EQ(files->getStringFromFile(full), binary);
    EXPECT_EQ(files->getFileSize("data.bin"), 4);
    EXPECT_TRUE(files->isFileExist("data.bin"));
    EXPECT_FALSE(files->isFileExist("missing.bin"));
    EXPECT_TRUE(files->getDataFromFile("missing.bin").empty());
    // A missing file reports -1, a value no real size can have, while reading it just gives empty
    // data.
    EXPECT_EQ(files->getFileSize("missing.bin"), -1);
    // A folder is not a file.
    EXPECT_FALSE(files->isFileExist(folder / "assets"));
    EXPECT_TRUE(files->isDirectoryExist(folder / "assets"));
}

TEST_F(FileUtilsTest, FolderOperations) {
    // The writable path ends in a slash, so the names below are appended without a separator.
    std::string root = files->getWritablePath();
    EXPECT_EQ(root, folder / "writable/");
    EXPECT_TRUE(files->isDirectoryExist(root));

    // Neither download nor game exists yet, so one call has to create the whole chain.
    ASSERT_TRUE(files->createDirectory(root + "download/game/05SRC"));
    EXPECT_TRUE(files->createDirectory(root + "download/game/05SRC/"));  // already there
    ASSERT_TRUE(files->writeStringToFile("{}", root + "download/game/05SRC/version.json"));
    ASSERT_TRUE(files->writeStringToFile("x", root + "download/game/a.zip"));

    // Entries come back as full paths, and a folder is marked by its closing slash: 05SRC/ against
    // a.zip. The contents of 05SRC are not listed.
    EXPECT_EQ(files->listFiles(root + "download/game"),
              (std::vector<std::string>{root + "download/game/05SRC/", root + "download/game/a.zip"}));

    // This form takes a folder, here without a closing slash, and two names inside it; the
    // two-argument form below takes full paths.
    EXPECT_TRUE(files->renameFile(root + "download/game", "a.zip", "b.zip"));
    EXPECT_TRUE(files->isFileExist(root + "download/game/b.zip"));
    // The source became b.zip two lines earlier, so there is nothing left to rename.
    EXPECT_FALSE(files->renameFile(root + "download/game/a.zip", root + "download/game/c.zip"));

    EXPECT_FALSE(files->removeFile(root + "download/game/05SRC"));  // a folder is not removed as a file
    EXPECT_TRUE(files->removeFile(root + "download/game/b.zip"));
    EXPECT_FALSE(files->removeFile(root + "download/game/b.zip"));
    // The folder still holds 05SRC with version.json in it, so removal has to work on a whole
    // tree.
    EXPECT_TRUE(files->removeDirectory(root + "download/game"));
    EXPECT_FALSE(files->isDirectoryExist(root + "download/game"));
    EXPECT_TRUE(files->listFiles(root + "download/game").empty());

    // A path blocked by a file cannot become a folder.
    files->writeStringToFile("x", root + "blocker");
    EXPECT_FALSE(files->createDirectory(root + "blocker/sub"));
}

// Names are resolved once and remembered, found or not; whatever changes the disk or the search paths
// must make the next lookup look again.
TEST_F(FileUtilsTest, AResolvedNameIsLookedUpAgainAfterAnythingThatCouldChangeIt) {
    const std::string download = files->getWritablePath() + "download/";
    // One row per kind of change. The change runs after a failed lookup has been remembered, and
    // foundAfter is what the next lookup must say.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool foundAfter;
    };
    const Case cases[] = {
        {"a file written here", [&] { files->writeStringToFile("x", download + "art/a.png"); }, true},
        {"a file renamed into place",
         [&] {
             // The scratch folder writes the .part file without FileUtils knowing, so the rename
             // alone must make the remembered miss for a.png go away.
             folder.write("writable/download/art/a.png.part", "x");
             files->renameFile(download + "art/a.png.part", download + "art/a.png");
         },
         true},
        {"a file written elsewhere, then a purge",
         [&] {
             folder.write("writable/download/art/a.png", "x");
             files->purgeCachedEntries();
         },
         true},
        {"a new search path", [&] { files->addSearchPath(folder / "more"); }, true},
        {"new search paths", [&] { files->setSearchPaths({"", folder / "more", download}); }, true},
        {"a moved resource root",
         [&] {
             folder.write("other/art/a.png", "x");
             // The search list is not touched here, so its empty entry must follow the root:
             // art/a.png is now looked for in other/ instead of assets/.
             files->setDefaultResourceRootPath(folder / "other");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the same root, search list and absent file, whatever the previous
        // row changed.
        files->setDefaultResourceRootPath(folder / "assets");
        files->setSearchPaths({"", download});
        files->createDirectory(download + "art");
        // The result is ignored because some rows, and the first round, leave no such file to
        // remove.
        files->removeFile(download + "art/a.png");
        // This copy is on disk from the start but outside the search list, so only the rows that
        // add folder / "more" can reach it.
        folder.write("more/art/a.png", "x");
        // This lookup is needed for more than its result: it plants the remembered miss that the
        // change must undo.
        EXPECT_EQ(files->fullPathForFilename("art/a.png"), "");

        c.change();
        EXPECT_EQ(files->isFileExist("art/a.png"), c.foundAfter);
        // Both side folders are cleared so that a copy left by one row cannot satisfy a later one.
        std::filesystem::remove_all(folder / "more");
        std::filesystem::remove_all(folder / "other");
    }

    // The last row left the root at other/, so the usual setup is restored before the single cases
    // below.
    files->setDefaultResourceRootPath(folder / "assets");
    files->setSearchPaths({"", download});
    // A file that appears behind this class's back is seen only after a purge.
    EXPECT_FALSE(files->isFileExist("art/c.png"));
    folder.write("writable/download/art/c.png", "x");
    EXPECT_FALSE(files->isFileExist("art/c.png"));
    files->purgeCachedEntries();
    EXPECT_TRUE(files->isFileExist("art/c.png"));

    // A name in a folder that did not exist when it was asked for.
    EXPECT_FALSE(files->isFileExist("later/c.png"));
    files->createDirectory(download + "later");
    files->writeStringToFile("x", download + "later/c.png");
    EXPECT_TRUE(files->isFileExist("later/c.png"));

    // A file removed here is no longer found.
    files->writeStringToFile("x", download + "art/b.png");
    // The lookup succeeds first, so it is a remembered hit, not a miss, that the removal has to
    // undo.
    ASSERT_TRUE(files->isFileExist("art/b.png"));
    files->removeFile(download + "art/b.png");
    EXPECT_FALSE(files->isFileExist("art/b.png"));
    files->writeStringToFile("x", download + "art/b.png");
    files->removeDirectory(download + "art");
    EXPECT_FALSE(files->isFileExist("art/b.png"));
}

TEST_F(FileUtilsTest, ValueMapFromPropertyList) {
    // The XML declaration must be the very first text of a document, so the literal starts right
    // after the opening parenthesis. The sample also makes the parser pass over a DOCTYPE and a
    // comment, trim the spaces around -42, and decode named and numeric entities.
    folder.write("assets/strings/strings.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- texts of the game -->
<dict>
    <key>system_word_font</key><string>Arial</string>
    <key>quit</key><string>Are you sure &amp; &lt;really&gt; &#x263A;?</string>
    <key>empty</key><string/>
    <key>count</key><integer> -42 </integer>
    <key>scale</key><real>0.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>frames</key>
    <array>
        <string>a.png</string>
        <dict><key>x</key><integer>3</integer></dict>
        <array/>
    </array>
</dict>
</plist>
)");
    ValueMap map = files->getValueMapFromFile("strings/strings.xml");

    ValueMap inner{{"x", Value(3)}};
    // &#x263A; is expected as its UTF-8 bytes E2 98 BA, and the empty string and array elements as
    // empty values, not as missing ones.
    ValueMap expected{{"system_word_font", Value("Arial")},
                      {"quit", Value("Are you sure & <really> \xE2\x98\xBA?")},
                      {"empty", Value("")},
                      {"count", Value(-42)},
                      {"scale", Value(0.5)},
                      {"on", Value(true)},
                      {"off", Value(false)},
                      {"frames", Value(ValueVector{Value("a.png"), Value(inner), Value(ValueVector{})})}};
    // Both maps are wrapped in Value to compare the whole tree at once; on a mismatch the parsed
    // tree is printed.
    EXPECT_EQ(Value(map), Value(expected)) << Value(map).description();
}

TEST_F(FileUtilsTest, MalformedOrMissingPropertyListGivesAnEmptyMapAndLogs) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Several rows break only after a good start, yet the result must be an empty map, never the
    // part read so far.
    const Case cases[] = {
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"bad integer", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><color>red</color></dict></plist>"},
        {"bad entity", "<plist><dict><key>a</key><string>&bogus;</string></dict></plist>"},
        {"not xml", "just some text"},
    };
    for (const auto& c : cases) {
        folder.write("assets/bad.plist", c.text);
        EXPECT_TRUE(files->getValueMapFromFile("bad.plist").empty()) << c.name;
        // Taking the records also empties the capture, which is why each round can expect exactly
        // one.
        auto records = engine::SystemLog::takeCaptured();
        // This has to be an ASSERT, since the next check indexes the first record.
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_NE(records[0].text.find("bad.plist"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(files->getValueMapFromFile("absent.plist").empty());
}

// The arrays are never closed, so the text is faulty in two ways; checking for "too deep" shows
// that the nesting limit stopped the parser and not the missing end tags.
TEST(PlistParser, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "<array>";
    engine::PlistParser parser;
    Value root;
    EXPECT_FALSE(parser.parse(text, root));
    EXPECT_NE(parser.error().find("too deep"), std::string::npos);
}

TEST(Value, ConvertsBetweenScalarsAndCopiesDeeply) {
    EXPECT_EQ(Value("12").asInt(), 12);
    // The fraction is dropped, not rounded: 3.75 gives 3.
    EXPECT_EQ(Value(3.75).asInt(), 3);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    // Text counts as true unless it reads as a false value, as "0" and "false" do.
    EXPECT_TRUE(Value("yes").asBool());
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_FALSE(Value("false").asBool());
    // Asking a map for a vector gives an empty vector instead of failing.
    EXPECT_TRUE(Value(ValueMap{}).asValueVector().empty());
    ValueMap settings;
    // Assigning a plain bool must keep the Boolean type and not turn into an integer.
    settings["on"] = true;
    EXPECT_EQ(settings["on"].getType(), Value::Type::Boolean);

    Value original(ValueMap{{"list", Value(ValueVector{Value(1)})}});
    Value copy = original;
    // The change is made two levels down, so a copy sharing its inner containers would show it in
    // the original too. The original list must stay at 1 element while the copy grows to 2.
    copy.asValueMap()["list"].asValueVector().push_back(Value(2));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 1u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 2u);
}

}  // namespace
