/*
 * Pins down the venue catalogue: fixed tables of expected venue columns, place kinds, symbol rows,
 * worlds and experience thresholds are compared with what the catalogue returns. The current venue
 * and the choice of experience curve are static state shared by the whole program, so a test that
 * changes one has to put it back. Tests that read the log or tamper with the current venue run in
 * a fixture that does so; the plain tests restore it by hand in their last line. Symbol drawing
 * depends on the current venue, which must therefore be set before a draw.
 */
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/UserData.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/PlaceType.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/TableFactory.h"
#include "platform/log/SystemLog.h"

namespace {

using engine::SystemLog;

// The texts logged at a priority while the test ran.
std::vector<std::string> logged(SystemLog::Priority priority) {
    // Records of other priorities are left out of the result. Read the capture once per check and
    // keep the answer, because SetUp uses the same takeCaptured call to throw older records away.
    std::vector<std::string> out;
    for (const SystemLog::Record& r : SystemLog::takeCaptured()) {
        if (r.priority == priority) out.push_back(r.text);
    }
    return out;
}

// Leaves the current venue as the catalogue starts, with the log captured.
class CurrentVenueTest : public ::testing::Test {
protected:
    void SetUp() override {
        SystemLog::setCapturing(true);
        SystemLog::takeCaptured();
    }
    void TearDown() override {
        // Restores the static venue for later tests. A call with the id already set changes
        // nothing, so a test that moves the pointers by hand must finish on an id other than 0, or
        // this line would leave them as they are.
        SceneType::setCurrentIndex(0);
        SystemLog::setCapturing(false);
    }
};

TEST(SceneTypeTest, VenuesInConstructionOrderWithTheirColumns) {
    // The order of the rows is part of the check: ids 1000 and 1001 stand between 11 and 12, so a
    // venue's position is not its id.
    const struct {
        const SceneType* venue;
        int id, lines, normal, special, bigIcon;
        const SlotType* layout;
        int world;
    } rows[] = {
        {&SceneType::CircusTroupe, 0, 20, 8, 4, 0, &SlotType::A3X5, 10000},
        {&SceneType::ArcadeGame, 1, 25, 8, 4, 1, &SlotType::A3X5, 10000},
        {&SceneType::Cinema, 2, 30, 8, 5, 0, &SlotType::A34443, 10000},
        {&SceneType::FruitMachine, 3, 18, 6, 4, 0, &SlotType::A3X3, 10000},
        {&SceneType::NightClub, 4, 30, 8, 4, 2, &SlotType::A35553, 10000},
        {&SceneType::Gymnasium, 5, 35, 8, 5, 0, &SlotType::A4X5, 10000},
        {&SceneType::Casino, 6, 20, 8, 4, 0, &SlotType::A3X5, 10000},
        {&SceneType::WineBar, 7, 35, 8, 4, 0, &SlotType::A3X5, 10000},
        {&SceneType::Egypt, 8, 30, 8, 4, 3, &SlotType::A3X5, 10000},
        {&SceneType::Ninja, 9, 35, 8, 4, 0, &SlotType::A4X5, 10000},
        {&SceneType::Aquarium, 10, 27, 6, 4, 0, &SlotType::A3X3, 10000},
        {&SceneType::CruiseShip, 11, 40, 8, 4, 0, &SlotType::A4X5, 10000},
        {&SceneType::Champion00, 1000, 20, 8, 3, 0, &SlotType::A3X5, 10000},
        {&SceneType::Champion01, 1001, 20, 8, 3, 0, &SlotType::A4X5, 10000},
        {&SceneType::Carnie, 12, 40, 8, 4, 0, &SlotType::A3X5, 10001},
        {&SceneType::Supermarket, 13, 20, 8, 4, 0, &SlotType::A4X5, 10001},
        {&SceneType::Garden, 14, 30, 8, 4, 0, &SlotType::A34543, 10001},
        {&SceneType::Blackmarket, 15, 40, 8, 4, 0, &SlotType::A3X5, 10001},
    };
    const auto venues = SceneType::venues();
    // Stops the test on a size mismatch, since the loop below indexes rows by the venue's position
    // and would read past its end.
    ASSERT_EQ(venues.size(), std::size(rows));
    for (std::size_t i = 0; i < venues.size(); ++i) {
        const auto& r = rows[i];
        const SceneType* v = venues[i];
        EXPECT_EQ(v, r.venue) << "position " << i;
        EXPECT_EQ(v->id, r.id);
        EXPECT_EQ(v->lines, r.lines) << r.id;
        EXPECT_EQ(v->normalItemCount, r.normal) << r.id;
        EXPECT_EQ(v->specialItemCount, r.special) << r.id;
        // The count for random draws is derived, for example 8 + 5 = 13 for venue 2.
        EXPECT_EQ(v->randomItemCount, r.normal + r.special) << r.id;
        EXPECT_EQ(v->bigIconType, r.bigIcon) << r.id;
        EXPECT_EQ(v->slotType, r.layout) << r.id;
        EXPECT_EQ(SceneType::getWorldIdBySceneId(r.id), r.world) << r.id;
        EXPECT_EQ(v->sourceTable, TableFactory::get(r.id)) << r.id;
        // Needed besides the comparison above, which would also hold if both sides were null.
        EXPECT_NE(v->sourceTable, nullptr) << r.id;
        EXPECT_EQ(SceneType::getType(r.id), r.venue) << r.id;
    }
}

TEST(SceneTypeTest, PlaceKindsAndTheirIdBases) {
    const struct {
        const PlaceType* place;
        int type;
        const char* name;
        int idBase;
    } cases[] = {
        {&PlaceType::LUMENVALE, 0, "LUMENVALE", 0},       {&PlaceType::MISSION, 1, "MISSION", 10000},
        {&PlaceType::GAME_SCENE, 2, "GAME_SCENE", 20000}, {&PlaceType::BONUS_GAME, 3, "BONUS_GAME", 30000},
        {&PlaceType::MINI_GAME, 4, "MINI_GAME", 40000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.place->type, c.type) << c.name;
        EXPECT_EQ(c.place->name, c.name);
        EXPECT_EQ(c.place->idBase, c.idBase) << c.name;
        // A place id splits back into its kind.
        EXPECT_EQ((c.place->idBase + 13) / 10000, c.place->type) << c.name;
    }
}

TEST(SceneTypeTest, MapperRowsOfTheUsedSymbolCounts) {
    // Row 0 serves venues with 6 normal symbols and row 2 those with 8. The normal symbols come
    // first, the special ones follow from 10 on, and 15 fills the rest of the 16 places.
    const std::vector<int> six(SceneType::itemMapperTable[0], SceneType::itemMapperTable[0] + 16);
    const std::vector<int> eight(SceneType::itemMapperTable[2], SceneType::itemMapperTable[2] + 16);
    EXPECT_EQ(six, (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15}));
    EXPECT_EQ(eight, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 15, 15}));
}

// Drawing many times from a seeded source must reach every symbol the venue owns, and nothing else.
TEST_F(CurrentVenueTest, RandomSymbolsCoverExactlyTheVenuesOwn) {
    // Each set is the start of a mapper row, as long as the venue's random count. Venue 10 has 6 +
    // 4 = 10 symbols, so it takes the first ten places of row 0 and stops at 13; venue 1000 has 8
    // + 3 = 11 and stops at 12 in row 2.
    const struct {
        int venue;
        std::set<int> owned;
    } cases[] = {
        {10, {0, 1, 2, 3, 4, 5, 10, 11, 12, 13}},
        {2, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14}},
        {1000, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SceneType::setCurrentIndex(c.venue);
        // A fixed seed per venue makes a failure repeatable. With at most 13 symbols to find, 2000
        // draws give each one ample chance to turn up.
        RandomUtil::seed(20240 + static_cast<std::uint32_t>(c.venue));
        std::set<int> drawn;
        for (int i = 0; i < 2000; ++i) drawn.insert(SceneType::getRandomItem());
        EXPECT_EQ(drawn, c.owned) << "venue " << c.venue;
    }
}

TEST_F(CurrentVenueTest, SettingTheSameVenueAgainChangesNothing) {
    SceneType::setCurrentIndex(10);
    ASSERT_EQ(SceneType::_currentPtr, &SceneType::Aquarium);
    ASSERT_EQ(SceneType::_s_itemMapper, SceneType::itemMapperTable[0]);
    // Point both elsewhere; a second call with the same id must not reset them.
    SceneType::_currentPtr = &SceneType::Cinema;
    SceneType::_s_itemMapper = SceneType::itemMapperTable[2];
    // The early return depends on the stored id alone; it does not notice that the pointers no
    // longer match it.
    SceneType::setCurrentIndex(10);
    EXPECT_EQ(SceneType::_currentPtr, &SceneType::Cinema);
    EXPECT_EQ(SceneType::_s_itemMapper, SceneType::itemMapperTable[2]);
    // A new id moves both.
    SceneType::setCurrentIndex(3);
    EXPECT_EQ(SceneType::_currentPtr, &SceneType::FruitMachine);
    EXPECT_EQ(SceneType::_s_itemMapper, SceneType::itemMapperTable[0]);
    EXPECT_EQ(SceneType::getCurrentIndex(), 3);
}

TEST_F(CurrentVenueTest, AnUnknownIdLogsAndGivesTheFirstVenue) {
    EXPECT_EQ(SceneType::getType(999), &SceneType::CircusTroupe);
    EXPECT_EQ(logged(SystemLog::Priority::Error), std::vector<std::string>{"error code:999 while SceneType::getType"});
    // Entering it makes venue 0 current, with venue 0's symbols.
    SceneType::setCurrentIndex(999);
    // The unknown id is kept as the current index although the venue pointer falls back, so the
    // index alone does not prove that such a venue exists.
    EXPECT_EQ(SceneType::getCurrentIndex(), 999);
    EXPECT_EQ(SceneType::_currentPtr, &SceneType::CircusTroupe);
    EXPECT_EQ(SceneType::_s_itemMapper, SceneType::itemMapperTable[2]);
}

TEST(SceneTypeTest, WorldOfEachId) {
    // Ids 16, 10001 and -1 belong to no venue in the catalogue, yet each still gets one of the two
    // worlds.
    const struct { int id; int world; } cases[] = {
        {0, 10000}, {11, 10000}, {12, 10001}, {15, 10001}, {16, 10001}, {1000, 10000}, {1001, 10000},
        {10001, 10000}, {-1, 10001},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneType::getWorldIdBySceneId(c.id), c.world) << c.id;
}

// Level thresholds where 32-bit squares used to wrap: 3800 a² from level 751, 2000 a² from 1036.
TEST(SceneTypeTest, ExperienceThresholdsOfHighServerLevels) {
    const struct { bool newCurve; int level; double expected; } cases[] = {
        {false, 750, 146104450000.0}, {false, 751, 146691730000.0},
        {true, 1035, 669276380000.0}, {true, 1036, 671214290000.0},
    };
    for (const auto& c : cases) {
        UserData::useNewExperience = c.newCurve;
        EXPECT_DOUBLE_EQ(SceneType::getNextLevelExperience(c.level), c.expected) << c.level;
    }
    for (const bool newCurve : {false, true}) {
        UserData::useNewExperience = newCurve;
        // Starts below zero because the new curve gives 0 at level 0, which must still count as a
        // rise.
        double previous = -1;
        for (int level = 0; level <= 2000; ++level) {
            const double next = SceneType::getNextLevelExperience(level);
            EXPECT_GT(next, previous) << "level " << level << (newCurve ? " new" : " old");
            previous = next;
        }
        // The largest level the wire can carry still gives a finite, higher threshold.
        const double top = SceneType::getNextLevelExperience(INT_MAX);
        EXPECT_TRUE(std::isfinite(top));
        EXPECT_GT(top, previous);
    }
    UserData::useNewExperience = false;
}

TEST(SceneTypeTest, CurrentVenueAndUnknownIds) {
    SceneType::setCurrentIndex(10);
    EXPECT_EQ(SceneType::getCurrentIndex(), 10);
    EXPECT_EQ(SceneType::_currentPtr, &SceneType::Aquarium);
    EXPECT_EQ(SceneType::getType(77), &SceneType::CircusTroupe);
    EXPECT_EQ(SceneType::getWorldIdBySceneId(12), 10001);
    EXPECT_EQ(SceneType::getWorldIdBySceneId(1000), 10000);
    // This test runs without the fixture, so nothing else would put venue 0 back.
    SceneType::setCurrentIndex(0);
}

TEST(SceneTypeTest, ExperienceCurves) {
    // The pairs 9 and 10, and 19 and 20, pin neighbouring levels on each curve; -1 shows that a
    // negative level needs 0 on the new one.
    const struct { bool newCurve; int level; double expected; } cases[] = {
        {true, -1, 0}, {true, 0, 0}, {true, 9, 560000}, {true, 10, 790000},
        {false, 19, 1300000}, {false, 20, 1560000},
    };
    for (const auto& c : cases) {
        UserData::useNewExperience = c.newCurve;
        EXPECT_DOUBLE_EQ(SceneType::getNextLevelExperience(c.level), c.expected) << c.level;
    }
    UserData::useNewExperience = false;
}

}  // namespace
