#include "features/social/FacebookManager.h"

std::string FacebookManager::userId;
std::string FacebookManager::userName;
std::string FacebookManager::friendsInfo;
bool FacebookManager::isFacebookLogon = false;
