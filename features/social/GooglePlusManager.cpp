#include "features/social/GooglePlusManager.h"

std::string GooglePlusManager::userId;
std::string GooglePlusManager::userName;
bool GooglePlusManager::isLogin = false;
