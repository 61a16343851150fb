#pragma once

#include <vector>

// One venue of the catalogue, and the statics every machine reads: the current venue, the bet tables
// and the experience curve.
class SceneType {
public:
    SceneType(int id, int lines, int normalItemCount, int specialItemCount, int bigIconType);

    int id;
    int lines;
    int normalItemCount;
    int specialItemCount;
    int randomItemCount;
    int bigIconType;

    bool isChampion() const { return id >= 1000; }

    static SceneType CircusTroupe, ArcadeGame, Cinema, FruitMachine, NightClub, Gymnasium, Casino,
        WineBar, Egypt, Ninja, Aquarium, CruiseShip, Champion00, Champion01, Carnie, Supermarket,
        Garden, Blackmarket;

    static int _s_index;
    static SceneType* _currentPtr;

    // Bet per line of each bet index and the level that opens it; the login reply fills both.
    static std::vector<int> betArray;
    static std::vector<int> betUnlock;
    static const int championBetArray[2][4];
    static const int championMaxBetId[2];

    static SceneType* getType(int id);
    static void setCurrentIndex(int id);
    static int getCurrentIndex();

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
