/*
 * Keeps the player's VIP level and points beside a table of level records, and works out bonuses
 * and progress from them. Table, points and level first wait in a static LogonTable, and a manager
 * copies them when getInstance builds it, so setLogonTable changes nothing in a manager that
 * already exists. Later changes through resetCurVipData and addVipPoints stay in the manager and
 * end in one refresh event.
 */
#include "core/data/VipManager.h"

#include <algorithm>

#include "core/utils/StaticAutoRelease.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

VipManager* VipManager::_sharedInstance = nullptr;

namespace {

// What the last login reply said; each new manager starts from it.
struct LogonTable {
    std::vector<VipData> levels;
    int points = 0;
    int level = -1;
};

LogonTable& logonTable() {
    static LogonTable table;
    return table;
}

}  // namespace

VipManager* VipManager::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new VipManager();
        _sharedInstance->init();
        // The first registration wins; the purge looks the instance up when it runs.
        StaticAutoRelease::Regist("VipManager", &VipManager::destroyInstance);
    }
    return _sharedInstance;
}

void VipManager::destroyInstance() {
    VipManager* instance = _sharedInstance;
    _sharedInstance = nullptr;
    if (instance != nullptr) instance->release();
}

void VipManager::setLogonTable(std::vector<VipData> levels, int points, int level) {
    logonTable() = LogonTable{std::move(levels), points, level};
}

bool VipManager::init() {
    initDatas();
    return true;
}

void VipManager::initDatas() {
    const LogonTable& table = logonTable();
    datas = table.levels;
    vipPoints = table.points;
    vipLevel = table.level;
}

// Null outside the table, which covers level -1 and the level after the last. The pointer goes
// into datas, so it must not be kept across initDatas or a release.
const VipData* VipManager::getVipDataAtLevel(int level) const {
    if (level < 0 || level >= static_cast<int>(datas.size())) return nullptr;
    return &datas[level];
}

const VipData* VipManager::getCurVipData() const { return getVipDataAtLevel(vipLevel); }

float VipManager::getCurExpBuff() const {
    const VipData* cur = getCurVipData();
    return cur ? 1.0f + cur->extraExperience * 0.01f : 1.0f;
}

int VipManager::getCurTimeBonusEtr() const {
    const VipData* cur = getCurVipData();
    return cur ? cur->extraTimeBonus : 0;
}

int VipManager::getCurExpEtr() const {
    const VipData* cur = getCurVipData();
    return cur ? cur->extraExperience : 0;
}

// With thresholds 100 and 300 and 150 points, the result is (150 - 100) * 100 / 200 = 25. At the
// last level there is no next threshold and the result is 0.
int VipManager::getCurProgress() const {
    const VipData* next = getVipDataAtLevel(vipLevel + 1);
    if (next == nullptr) return 0;
    // A player below the first level counts from zero points.
    const VipData* cur = getCurVipData();
    const long long from = cur ? cur->vipPoints : 0;
    const long long span = static_cast<long long>(next->vipPoints) - from;
    // Thresholds come from the server; a table that does not rise must not divide by zero.
    if (span <= 0) return vipPoints >= next->vipPoints ? 100 : 0;
    // Computed in long long because points times 100 can pass the int range; the clamp below holds
    // points under the current threshold at 0.
    const long long percent = (vipPoints - from) * 100 / span;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

void VipManager::resetCurVipData(int level, int points) {
    vipLevel = level;
    vipPoints = points;
    notifyRefresh();
}

void VipManager::addVipPoints(int n) {
    const VipData* next = getVipDataAtLevel(vipLevel + 1);
    // The test adds n itself because vipPoints is still the old total here; at the last level only
    // the points grow.
    if (next != nullptr && vipPoints + n >= next->vipPoints) ++vipLevel;
    vipPoints += n;
    notifyRefresh();
}

void VipManager::notifyRefresh() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(refreshEvent);
}
