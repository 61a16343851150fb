// The player's bet rules are UserData's, but they read the venue catalogue's bet tables, which sit
// above the core: so they are built with the catalogue, while UserData.h keeps declaring them.
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "machine/catalog/SceneType.h"

void UserData::refreshBet() {
    bets = SceneType::getBets(betId);
    totalBet = bets * SceneType::_currentPtr->lines;
}

void UserData::addBet() {
    const int max = SceneType::getMaxBetId(level);
    betId = (betId + 1) % (max + 1);
    refreshBet();
}

void UserData::subBet() {
    const int max = SceneType::getMaxBetId(level);
    betId = (betId + max) % (max + 1);
    refreshBet();
}

void UserData::addBetMax() {
    betId = SceneType::getMaxBetId(level);
    refreshBet();
}

void UserData::checkBetId() {
    if (SceneType::_currentPtr->isChampion()) {
        addBetMax();
    } else {
        betId = LocalData::getInstance().betId;
    }
    if (betId < 0 || betId >= SceneType::getMaxBetId(level)) addBetMax();
}
