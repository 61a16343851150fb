#pragma once

#include <array>
#include <span>
#include <vector>

#include "machine/catalog/SlotType.h"
#include "machine/catalog/SourceTable.h"

// One venue of the catalogue, and the statics every machine reads: the current venue, the bet tables
// and the experience curve.
class SceneType {
public:
    SceneType(int id, int lines, int normalItemCount, int specialItemCount, int bigIconType,
              const SlotType& slotType);

    int id;
    int lines;
    int normalItemCount;
    int specialItemCount;
    int randomItemCount;
    int bigIconType;
    const SlotType* slotType;
    SourceTable* sourceTable;

    bool isChampion() const { return id >= 1000; }

    static SceneType CircusTroupe, ArcadeGame, Cinema, FruitMachine, NightClub, Gymnasium, Casino,
        WineBar, Egypt, Ninja, Aquarium, CruiseShip, Champion00, Champion01, Carnie, Supermarket,
        Garden, Blackmarket;

    static int _s_index;
    static SceneType* _currentPtr;
    // The row of itemMapperTable for the current venue's ordinary-symbol count.
    static const int* _s_itemMapper;

    // Symbol ids by draw index, one row per ordinary-symbol count 6 to 10: the ordinary ids, then the
    // specials from the wild, then the last special again.
    static const int itemMapperTable[5][16];

    // Bet per line of each bet index and the level that opens it; the login reply fills both.
    static std::vector<int> betArray;
    static std::vector<int> betUnlock;
    static const int championBetArray[2][4];
    static const int championMaxBetId[2];
    // Starting size of each ordinary venue's jackpot pool.
    static const double jackpotPoolOrigin[16];

    // Total experience at each level, below the formulas' range.
    static const std::array<double, 10> newExperienceTable;
    static const std::array<double, 20> oldExperienceTable;

    // Every venue, in construction order.
    static std::span<SceneType* const> venues();

    static SceneType* getType(int id);
    static void setCurrentIndex(int id);
    static int getCurrentIndex();
    // One of the current venue's symbols, each equally likely.
    static int getRandomItem();

    static int getBets(int betId);
    static int getMaxBetId(int level);
    static int getMaxBet(int level);
    static int getBetUnlockLevel(int index);

    static double getNextLevelExperience(int level);
    static int getWorldIdBySceneId(int id);

private:
    // Row of the tournament bet tables for the current venue.
    static int championRow();
};
