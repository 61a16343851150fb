/*
 * Checks the resource table of each venue: folders, images, plists, music and the file behind
 * every sound key. Tables are reached in two ways, by id through TableFactory or by walking
 * SceneType::venues() and following sourceTable. The expected paths are rebuilt here from the
 * venue id and a few named exceptions, mainly venues 6, 1000 and 1001, so a new venue has to fit
 * the general rule or be added as an exception in each test it breaks. The tests only read the
 * tables; the one state they switch is the log capture.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/catalog/SceneType.h"
#include "machine/catalog/SourceTable.h"
#include "machine/catalog/TableFactory.h"
#include "machine/catalog/tables/Champion01Table.h"
#include "platform/log/SystemLog.h"

namespace {

using engine::SystemLog;

// Venue 0's folder. Most sound keys of the other venues point here as well, so a file renamed in
// it affects them all.
const std::string kShared = "game/00SRC/";
const std::string kTournament = "game/1000SRC/";

// Pass only ids that have a table: the pointer is dereferenced right after the expectation, which
// reports a null but does not stop the test.
const SourceTable& tableOf(int id) {
    const SourceTable* table = TableFactory::get(id);
    EXPECT_NE(table, nullptr) << id;
    return *table;
}

// A missing key yields "(none)", which equals no real path, so the caller's comparison fails with
// readable text instead of dereferencing end().
std::string soundFile(int venue, const std::string& key) {
    const auto& sounds = tableOf(venue).sounds;
    const auto found = sounds.find(key);
    return found == sounds.end() ? "(none)" : found->second.path;
}

// Returns a sorted set, so comparisons do not depend on the order in which the table holds its
// sounds.
std::set<std::string> keysOf(int venue) {
    std::set<std::string> keys;
    for (const auto& [key, info] : tableOf(venue).sounds) keys.insert(key);
    return keys;
}

// The ids in use are 0 to 15, 1000 and 1001, so 16, 1002 and -1 sit just outside the ranges and
// 999 just below the tournament pair.
TEST(SourceTableTest, IdsThatNameNoVenueGiveNullWithAWarning) {
    SystemLog::setCapturing(true);
    // Drops whatever was captured earlier; otherwise the first id would see more than its single
    // record.
    SystemLog::takeCaptured();
    for (const int id : {16, 999, 1002, -1}) {
        EXPECT_EQ(TableFactory::get(id), nullptr) << id;
        const std::vector<SystemLog::Record> records = SystemLog::takeCaptured();
        // Must be an ASSERT, because the next lines index records[0].
        ASSERT_EQ(records.size(), 1u) << id;
        EXPECT_EQ(records[0].priority, SystemLog::Priority::Warn);
        EXPECT_EQ(records[0].text, "error sceneId while TableFactory::getSingleton, sceneId:" + std::to_string(id));
    }
    SystemLog::setCapturing(false);
    // Compares addresses: the factory hands out the one static instance, not an equal copy.
    EXPECT_EQ(TableFactory::get(1001), &Champion01Table::Instance);
}

TEST(SourceTableTest, FoldersBackdropsAndMusic) {
    for (const SceneType* venue : SceneType::venues()) {
        const SourceTable& t = *venue->sourceTable;
        const int id = venue->id;
        // Ids below 10 get a leading zero: 6 gives game/06SRC/ and 12 gives game/12SRC/. Venue
        // 1001 lies inside the folder of 1000, so its paths start with both prefixes.
        const std::string dir = id == 1000   ? "game/1000SRC/"
                                : id == 1001 ? "game/1000SRC/1001SRC/"
                                             : "game/" + std::string(id < 10 ? "0" : "") + std::to_string(id) + "SRC/";
        EXPECT_EQ(t.resourceDir, dir) << id;
        // Music follows the venue's folder except for 1001, which plays the track of 1000.
        EXPECT_EQ(t.music, (id == 1001 ? kTournament : dir) + "music/bg.mp3") << id;
        EXPECT_EQ(t.backdropImage, id == 6 ? "" : dir + "gamebg1.png") << id;
        EXPECT_EQ(t.overlayImage, id == 6 ? "" : dir + "gamebg2.png") << id;
        // Only venue 2 has an animated background; everywhere else the path has to be empty.
        EXPECT_EQ(t.backgroundAnimation, id == 2 ? dir + SourceTable::skeletonFolder + "bg" : "") << id;
        // Only element 0 of the anchors is ever set.
        for (std::size_t i = 1; i < t.anchors.size(); ++i) EXPECT_TRUE(t.anchors[i].isZero()) << id;
    }
}

// The second tournament venue takes its music, its button sheet and two effects from the first one's folder.
TEST(SourceTableTest, SecondTournamentVenueBorrowsFromTheFirst) {
    const SourceTable& t = tableOf(1001);
    EXPECT_EQ(t.resourceDir, "game/1000SRC/1001SRC/");
    EXPECT_EQ(t.music, "game/1000SRC/music/bg.mp3");
    const std::string own = t.resourceDir;
    const std::string skeleton = own + SourceTable::skeletonFolder;
    // Vectors compare element by element, so this fixes the loading order as well as the names.
    // Only the button sheet comes from outside the venue's own folder.
    EXPECT_EQ(t.images, (std::vector<std::string>{own + "gamebg1.png", own + "gamebg2.png", skeleton + "bonus.png",
                                                  skeleton + "scatter.png", skeleton + "wild.png", own + "items.png",
                                                  "game/1000SRC/button.png", own + "paytable.png",
                                                  own + "paytable_bg.png"}));
    EXPECT_EQ(t.plists, (std::vector<std::string>{own + "items.plist", "game/1000SRC/button.plist",
                                                  own + "paytable.plist"}));
    EXPECT_EQ(soundFile(1001, "excited_begin"), "game/1000SRC/music/excited_begin.mp3");
    EXPECT_EQ(soundFile(1001, "all_wins"), "game/1000SRC/music/all_wins.mp3");
}

TEST(SourceTableTest, CardVenueHasNoBackdropsAndNoReelSounds) {
    const SourceTable& t = tableOf(6);
    EXPECT_EQ(t.backdropImage, "");
    EXPECT_EQ(t.overlayImage, "");
    EXPECT_EQ(t.images, (std::vector<std::string>{"game/06SRC/paytable.png", "game/06SRC/paytable_bg.png",
                                                  "game/06SRC/cards.png", "game/06SRC/button.png"}));
    EXPECT_EQ(t.plists, (std::vector<std::string>{"game/06SRC/paytable.plist", "game/06SRC/cards.plist",
                                                  "game/06SRC/button.plist"}));
    EXPECT_TRUE(t.layout[1].isZero());
    EXPECT_TRUE(t.anchors[0].isZero());
    // These thirteen keys are the whole set: no wheel tick, no excited pair, no line bonus and no
    // line0 to line4.
    EXPECT_EQ(keysOf(6), (std::set<std::string>{"card_flip", "card_out", "card_in", "spin", "all_wins", "bonus_open",
                                                "bonus_close", "big_win", "level_up", "mega_win", "five_kind",
                                                "jack_pot", "freespin"}));
    // For spin, venue 6 uses its own folder, where other venues use venue 0's.
    EXPECT_EQ(soundFile(6, "spin"), "game/06SRC/music/click_spin.mp3");
}

// Venues that load the same files in the same order, relative to their folders: the loading groups.
TEST(SourceTableTest, VenuesShareTheirPreloadGroups) {
    // Maps each list of relative file names to the venues that load exactly that list.
    std::map<std::vector<std::string>, std::set<int>> groups;
    for (const SceneType* venue : SceneType::venues()) {
        const SourceTable& t = *venue->sourceTable;
        std::vector<std::string> relative;
        for (const auto* list : {&t.images, &t.plists}) {
            for (const std::string& path : *list) {
                // rfind with position 0 matches only at the start, so this is a prefix test. For
                // 1001, game/1000SRC/button.png does not begin with game/1000SRC/1001SRC/ and is
                // kept whole behind an "@", which sets that venue apart from 1000.
                const bool own = path.rfind(t.resourceDir, 0) == 0;
                relative.push_back(own ? path.substr(t.resourceDir.size()) : "@" + path);
            }
            // Marks the end of each list, so a file moved from the images to the plists changes
            // the key.
            relative.push_back("|");
        }
        groups[relative].insert(venue->id);
    }
    std::set<std::set<int>> found;
    for (const auto& [files, venues] : groups) found.insert(venues);
    EXPECT_EQ(found, (std::set<std::set<int>>{{0, 7, 12, 15}, {1}, {2}, {3, 5, 9, 10, 13, 14}, {4}, {6}, {8}, {11},
                                               {1000}, {1001}}));
}

TEST(SourceTableTest, EveryVenueHasItsKeys) {
    const std::set<std::string> common = {"spin",       "wheel_tick", "excited_begin", "excited_ended", "all_wins",
                                          "line_bonus", "line0",      "line1",         "line2",         "line3",
                                          "line4",      "bonus_open", "bonus_close",   "big_win",       "mega_win",
                                          "five_kind",  "jack_pot",   "freespin",      "level_up"};
    // A set silently drops duplicates, so the count shows that no key was typed twice above.
    ASSERT_EQ(common.size(), 19u);
    for (const SceneType* venue : SceneType::venues()) {
        const int id = venue->id;
        // Venue 6 has a different key set, compared in full by
        // CardVenueHasNoBackdropsAndNoReelSounds.
        if (id == 6) continue;
        std::set<std::string> expected = common;
        if (id == 3 || id == 10) expected.insert("specialwin");
        if (id == 9) expected.insert({"dart", "line_dart"});
        EXPECT_EQ(keysOf(id), expected) << id;
        for (const auto& [key, info] : venue->sourceTable->sounds) {
            EXPECT_EQ(info.audioId, -1) << id << " " << key;
            EXPECT_TRUE(info.releasable) << id << " " << key;
        }
    }
    // 19 common keys plus specialwin make 20; plus dart and line_dart they make 21.
    EXPECT_EQ(keysOf(3).size(), 20u);
    EXPECT_EQ(keysOf(9).size(), 21u);
}

// Which folder each key's file lies in: own (the venue's), shared (venue 0's) or the first tournament
// venue's, and its file name there.
TEST(SourceTableTest, EachKeyPlaysFromItsFolder) {
    // The keys line0 to line4 and bonus_close are absent from this list because their file names
    // differ between venues; StopAndCurtainSounds covers them.
    enum Folder { own, shared, tournamentForTheSecond };
    const struct {
        const char* key;
        Folder folder;
        const char* file;
    } keys[] = {
        {"spin", shared, "music/click_spin.mp3"},
        {"wheel_tick", shared, "music/wheel_tick.mp3"},
        {"excited_begin", tournamentForTheSecond, "music/excited_begin.mp3"},
        {"excited_ended", shared, "music/excited_ended.mp3"},
        {"all_wins", tournamentForTheSecond, "music/all_wins.mp3"},
        {"line_bonus", shared, "music/line_bonus.mp3"},
        {"bonus_open", shared, "music/bonus_open.mp3"},
        {"big_win", shared, "music/big_win.mp3"},
        {"mega_win", shared, "music/mega_win.mp3"},
        {"five_kind", shared, "music/five_kind.mp3"},
        {"jack_pot", shared, "music/jack_pot.mp3"},
        {"freespin", shared, "music/freespin.mp3"},
        {"level_up", shared, "music/level_up.mp3"},
        {"specialwin", own, "music/specialwin.mp3"},
        {"card_flip", own, "music/card_flip.mp3"},
        {"card_out", own, "music/card_out.mp3"},
        {"card_in", own, "music/card_in.mp3"},
        {"dart", own, "music/dart.mp3"},
        {"line_dart", own, "music/line_dart.mp3"},
    };
    for (const SceneType* venue : SceneType::venues()) {
        const SourceTable& t = *venue->sourceTable;
        for (const auto& k : keys) {
            const auto found = t.sounds.find(k.key);
            // Which keys a venue must have is settled by the key set tests, so an absent one is
            // skipped here.
            if (found == t.sounds.end()) continue;
            // Starts with the general rule, then two exceptions override it. With excited_begin,
            // venue 4 expects game/04SRC/, while 1001 is redirected to game/1000SRC/.
            std::string folder = k.folder == shared ? kShared : t.resourceDir;
            if (k.folder == tournamentForTheSecond && venue->id == 1001) folder = kTournament;
            if (venue->id == 6 && std::string(k.key) == "spin") folder = t.resourceDir;
            EXPECT_EQ(found->second.path, folder + k.file) << venue->id << " " << k.key;
        }
    }
}

// Venues 0 and 1000 give each reel its own stop sound and the curtain its own closing sound; every
// other venue reuses one stop sound and closes the curtain with the opening sound.
TEST(SourceTableTest, StopAndCurtainSounds) {
    for (const SceneType* venue : SceneType::venues()) {
        const int id = venue->id;
        const bool distinct = id == 0 || id == 1000;
        // Stands before the skip of venue 6, which has a curtain sound but no reel stops.
        EXPECT_EQ(soundFile(id, "bonus_close"), kShared + (distinct ? "music/bonus_close.mp3" : "music/bonus_open.mp3"))
            << id;
        if (id == 6) continue;
        for (int reel = 0; reel < 5; ++reel) {
            // Keys count reels from 0 and files from 1: in venue 0, line4 plays line5.mp3, while
            // in venue 7 all five keys play line1.mp3.
            const std::string file = "music/line" + std::to_string(distinct ? reel + 1 : 1) + ".mp3";
            EXPECT_EQ(soundFile(id, "line" + std::to_string(reel)), kShared + file) << id << " reel " << reel;
        }
    }
}

}  // namespace
