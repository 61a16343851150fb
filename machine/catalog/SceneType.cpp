/*
 * Holds the venue catalogue and answers questions about the venue the player is in: which symbol
 * to draw, which bets are open and how much experience a level needs. setCurrentIndex selects the
 * venue and its symbol mapping, and the draw and bet methods read that shared state. Champion
 * venues use fixed bets, while the others use betArray and betUnlock, which start empty. The
 * experience curve depends on the level and UserData::useNewExperience, not on the venue.
 */
#include "machine/catalog/SceneType.h"

#include <cmath>
#include <cstdint>

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/TableFactory.h"

// Runs during static initialization, so the source table is fetched before main starts. The slot
// type is kept by address and must outlive the venue.
SceneType::SceneType(int id_, int lines_, int normal, int special, int bigIcon, const SlotType& slot)
    : id(id_), lines(lines_), normalItemCount(normal), specialItemCount(special),
      randomItemCount(normal + special), bigIconType(bigIcon), slotType(&slot),
      sourceTable(TableFactory::get(id_)) {}

// Built in catalogue order.
SceneType SceneType::CircusTroupe(0, 20, 8, 4, 0, SlotType::A3X5);
SceneType SceneType::ArcadeGame(1, 25, 8, 4, 1, SlotType::A3X5);
SceneType SceneType::Cinema(2, 30, 8, 5, 0, SlotType::A34443);
SceneType SceneType::FruitMachine(3, 18, 6, 4, 0, SlotType::A3X3);
SceneType SceneType::NightClub(4, 30, 8, 4, 2, SlotType::A35553);
SceneType SceneType::Gymnasium(5, 35, 8, 5, 0, SlotType::A4X5);
SceneType SceneType::Casino(6, 20, 8, 4, 0, SlotType::A3X5);
SceneType SceneType::WineBar(7, 35, 8, 4, 0, SlotType::A3X5);
SceneType SceneType::Egypt(8, 30, 8, 4, 3, SlotType::A3X5);
SceneType SceneType::Ninja(9, 35, 8, 4, 0, SlotType::A4X5);
SceneType SceneType::Aquarium(10, 27, 6, 4, 0, SlotType::A3X3);
SceneType SceneType::CruiseShip(11, 40, 8, 4, 0, SlotType::A4X5);
SceneType SceneType::Champion00(1000, 20, 8, 3, 0, SlotType::A3X5);
SceneType SceneType::Champion01(1001, 20, 8, 3, 0, SlotType::A4X5);
SceneType SceneType::Carnie(12, 40, 8, 4, 0, SlotType::A3X5);
SceneType SceneType::Supermarket(13, 20, 8, 4, 0, SlotType::A4X5);
SceneType SceneType::Garden(14, 30, 8, 4, 0, SlotType::A34543);
SceneType SceneType::Blackmarket(15, 40, 8, 4, 0, SlotType::A3X5);

// Row r serves venues with 6 + r ordinary symbols: those come first as 0, 1, 2 and so on, then the
// special symbols from 10 up, padded with 15. With 8 ordinary symbols (row 2), index 7 gives
// symbol 7 and index 8 gives symbol 10.
const int SceneType::itemMapperTable[5][16] = {
    {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15},
    {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 15, 15, 15},
    {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 15, 15},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 15},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
};

namespace {

// The mapper row for a venue's ordinary-symbol count.
const int* mapperRowFor(const SceneType& venue) { return SceneType::itemMapperTable[venue.normalItemCount - 6]; }

}  // namespace

// No venue entered yet. As -1 differs from venue 0, the first setCurrentIndex(0) still does its
// work.
int SceneType::_s_index = -1;
SceneType* SceneType::_currentPtr = &SceneType::CircusTroupe;
// Venue 0's row, so the first draws before any venue is entered are venue 0's.
const int* SceneType::_s_itemMapper = SceneType::itemMapperTable[8 - 6];
std::vector<int> SceneType::betArray;
std::vector<int> SceneType::betUnlock;
const int SceneType::championBetArray[2][4] = {{100, 200, 500, 1000}, {1000, 2000, 5000, 10000}};
// Highest valid index into each row above, not a count: 3 for four bets.
const int SceneType::championMaxBetId[2] = {3, 3};
const double SceneType::jackpotPoolOrigin[16] = {
    1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0,
    1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0, 1000000.0,
};
// Indexed by level. Beyond the last entry getNextLevelExperience switches to a formula.
const std::array<double, 10> SceneType::newExperienceTable = {
    0, 4000, 10000, 18000, 38000, 82000, 150000, 250000, 380000, 560000,
};
const std::array<double, 20> SceneType::oldExperienceTable = {
    0,      2000,   5000,   10000,  20000,  35000,  55000,  80000,   110000,  150000,
    200000, 265000, 335000, 410000, 490000, 610000, 750000, 910000, 1090000, 1300000,
};

namespace {

// The position here is not the id: the champion venues sit at 12 and 13, so Carnie, id 12, is at
// 14. Look venues up through getType.
const std::array<SceneType*, 18> kVenues = {
    &SceneType::CircusTroupe, &SceneType::ArcadeGame, &SceneType::Cinema,
    &SceneType::FruitMachine, &SceneType::NightClub, &SceneType::Gymnasium,
    &SceneType::Casino, &SceneType::WineBar, &SceneType::Egypt,
    &SceneType::Ninja, &SceneType::Aquarium, &SceneType::CruiseShip,
    &SceneType::Champion00, &SceneType::Champion01, &SceneType::Carnie,
    &SceneType::Supermarket, &SceneType::Garden, &SceneType::Blackmarket,
};

// An empty table gives 0, and an index outside a filled table falls back to its first entry.
int entryOrZero(const std::vector<int>& table, int index) {
    if (table.empty()) return 0;
    if (index < 0 || index >= static_cast<int>(table.size())) return table[0];
    return table[index];
}

}  // namespace

std::span<SceneType* const> SceneType::venues() { return kVenues; }

SceneType* SceneType::getType(int id) {
    for (SceneType* venue : kVenues) {
        if (venue->id == id) return venue;
    }
    logx::error("error code:%d while SceneType::getType", id);
    // An unknown id is logged and answered with venue 0, so callers never get null.
    return &CircusTroupe;
}

void SceneType::setCurrentIndex(int id) {
    if (id == _s_index) return;
    // Keeps the requested id even if getType falls back to venue 0, so getCurrentIndex can differ
    // from the id of the venue in use.
    _s_index = id;
    _currentPtr = getType(id);
    // Must change together with the venue pointer: getRandomItem takes its range from one and its
    // row from the other.
    _s_itemMapper = mapperRowFor(*_currentPtr);
}

int SceneType::getCurrentIndex() { return _s_index; }

// The draw is over ordinary and special symbols together. At a venue with 8 and 4, a drawn index
// of 9 becomes symbol 11.
int SceneType::getRandomItem() { return _s_itemMapper[RandomUtil::nextInt(_currentPtr->randomItemCount)]; }

int SceneType::championRow() { return _currentPtr->id == 1001 ? 1 : 0; }

int SceneType::getBets(int betId) {
    if (_currentPtr->isChampion()) {
        const int row = championRow();
        // An invalid bet id falls back to the lowest bet of the row, 100 or 1000.
        if (betId < 0 || betId > championMaxBetId[row]) return championBetArray[row][0];
        return championBetArray[row][betId];
    }
    return entryOrZero(betArray, betId);
}

int SceneType::getMaxBetId(int level) {
    if (_currentPtr->isChampion()) return championMaxBetId[championRow()];
    const int count = static_cast<int>(betUnlock.size());
    // Relies on ascending unlock levels. With {1, 5, 10} and level 7, index 0 is open but 5 is
    // also reached, and index 1 is open with 10 still ahead, so the result is 1. A level below the
    // first entry, or an empty list, gives 0.
    for (int i = 0; i < count; ++i) {
        const bool open = betUnlock[i] <= level;
        const bool last = i == count - 1 || level < betUnlock[i + 1];
        if (open && last) return i;
    }
    return 0;
}

int SceneType::getMaxBet(int level) {
    if (_currentPtr->isChampion()) {
        const int row = championRow();
        return championBetArray[row][championMaxBetId[row]];
    }
    // An index found in betUnlock is used in betArray, so the two lists must run in parallel.
    return entryOrZero(betArray, getMaxBetId(level));
}

int SceneType::getBetUnlockLevel(int index) {
    // An index outside the list reads as a bet that unlocks at level 9999.
    if (index < 0 || index >= static_cast<int>(betUnlock.size())) return 9999;
    return betUnlock[index];
}

double SceneType::getNextLevelExperience(int level) {
    if (level < 0) {
        logx::debug("invalid level:%d", level);
        return 0;
    }
    // A server level may lie far above the curve tables, where 32-bit squares wrap (from level 751 on
    // the old curve, 1036 on the new one). The terms are taken in 64 bits and summed in double
    // precision with the cube: every lower level keeps its threshold, and higher ones keep growing.
    const std::int64_t a = std::int64_t{level} + 1;
    // The square of any int level plus one fits in 64 bits.
    const double square = static_cast<double>(a * a);
    double value;
    if (UserData::useNewExperience) {
        if (level < static_cast<int>(newExperienceTable.size())) return newExperienceTable[level];
        // Starting with 600.0 keeps the cube in double. Level 10 has a = 11: 242000 + 798600 -
        // 330000 + 80000 = 790600, cut to 790000 below.
        value = 2000 * square + 600.0 * a * a * a - static_cast<double>(30000 * a) + 80000;
    } else {
        if (level < static_cast<int>(oldExperienceTable.size())) return oldExperienceTable[level];
        // Level 20 has a = 21: 3241350 - 1675800 = 1565550, cut to 1560000.
        value = 350.0 * a * a * a - 3800 * square;
    }
    // Thresholds above the table are whole ten-thousands.
    return std::trunc(value / 10000) * 10000;
}

int SceneType::getWorldIdBySceneId(int id) {
    // Venues 0 to 11 and both champion venues belong to world 10000, as does the id 10001 itself.
    // Everything else, such as venue 12 or a negative id, gives 10001.
    const bool firstWorld = (id >= 0 && id <= 11) || id == 1000 || id == 1001 || id == 10001;
    return firstWorld ? 10000 : 10001;
}
