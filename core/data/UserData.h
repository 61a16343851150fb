#pragma once

#include <string>

// The player's one in-memory account. Engine thread only.
class UserData {
public:
    static long uid;
    static std::string uuid;
    static std::string sessionToken;
    static int appVersion;
    static bool isLogin;

    static int level;
    static double experience;
    static bool useNewExperience;
    static double gold;
    static double diamond;
    static double jackpotPool;

    static int betId;
    static int bets;
    static int totalBet;
    static int totalWin;
    static int bonusWin;
    static int expBuff;
    static int expBuffTimeLeft;
    static int expAddValue;
    static int addtionGetGold;
    static int addtionGetDiamond;
    static int serialId;

    static int placeId;
    static int prevPlaceId;

    static int onlineTime;
    static int specialSaleNum;
    static int onlineBonusLastShowTime;
    static std::string specialSaleProductID;
    static std::string specialSaleProductName;
    static long long bigSaleDeadTime;

    // Back to a fresh account for a re-login; identity, token and offer counters stay.
    static void reset();
    // The venue id while in a venue.
    static int getSceneID();

    // The bet rules on the venue catalogue's tables, built with the catalogue (machine/catalog/UserBets.cpp).
    static void refreshBet();
    static void addBet();
    static void subBet();
    static void addBetMax();
    static void checkBetId();
};
