/*
 * Gives storage and starting values to the static player state that other classes read and write
 * directly. reset clears the login flag, balances, bets and place, but leaves uid, uuid and
 * sessionToken as they are, along with the online time and special sale values that LocalData
 * loads.
 */
#include "core/data/UserData.h"

#include "core/host/AndroidControl.h"
#include "core/utils/Version.h"

long UserData::uid = 0;
std::string UserData::uuid;
std::string UserData::sessionToken;
// The host's version name is not known yet at static initialisation: start from the built-in one.
int UserData::appVersion = Version::parse(std::string(AndroidControl::defaultVersionName));
bool UserData::isLogin = false;

int UserData::level = 0;
double UserData::experience = 0;
bool UserData::useNewExperience = false;
double UserData::gold = 0;
double UserData::diamond = 0;
double UserData::jackpotPool = 0;

int UserData::betId = 0;
int UserData::bets = 0;
int UserData::totalBet = 0;
int UserData::totalWin = 0;
int UserData::bonusWin = 0;
int UserData::expBuff = 1;
int UserData::expBuffTimeLeft = 0;
int UserData::expAddValue = 0;
int UserData::addtionGetGold = 0;
int UserData::addtionGetDiamond = 0;
int UserData::serialId = 0;

int UserData::placeId = -1;
int UserData::prevPlaceId = 0;

int UserData::onlineTime = 0;
int UserData::specialSaleNum = 0;
int UserData::onlineBonusLastShowTime = 0;
std::string UserData::specialSaleProductID;
std::string UserData::specialSaleProductName;
long long UserData::bigSaleDeadTime = 0;

void UserData::reset() {
    // Becomes 0 here, although it starts the program at -1.
    placeId = 0;
    prevPlaceId = 0;
    isLogin = false;
    level = 0;
    experience = 0;
    gold = 0;
    diamond = 0;
    jackpotPool = 0;
    betId = 0;
    bets = 0;
    totalBet = 0;
    totalWin = 0;
    bonusWin = 0;
    expAddValue = 0;
    addtionGetGold = 0;
    addtionGetDiamond = 0;
    expBuff = 1;
    expBuffTimeLeft = 0;
}

// Keeps the last four decimal digits: 10023 gives 23. The starting placeId of -1 gives -1, because
// the remainder takes the sign of the dividend.
int UserData::getSceneID() { return placeId % 10000; }
