/*
 * Turns two server replies into plain records that screens read without touching the network. The
 * world poll ends in refreshJackpotPool, which copies pools out of the shared response cache,
 * while winner records are compared with that cache only when getDataNeedShow is called. Room
 * polling is a chain: a request's reply fills roomData, runs the waiting callback and schedules
 * the next request. Both timers are keyed on this object, so they have to be cancelled before it
 * goes away.
 */
#include "screens/tournament/JackpotDataManager.h"

#include <cmath>
#include <limits>

#include "core/data/SlotConfig.h"
#include "core/log/logx.h"
#include "core/utils/StaticAutoRelease.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "net/handlers/ChampSelectHandler.h"
#include "net/handlers/RefreshLumenvaleHandler.h"
#include "platform/director/Director.h"
#include "screens/tournament/ChampionRanking.h"

namespace dao = com::brightharbor::lumenvale::dao::thrift;

JackpotDataManager* JackpotDataManager::_sharedInstance = nullptr;

namespace {

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// Converting an out-of-range double to an integer is undefined in C++, so the value is clamped
// first. NaN fails every comparison below and therefore needs its own test. 3e9 gives 2147483647,
// and -2.7 gives -2.
std::int32_t truncated32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

JackpotData winnerOf(int i, const dao::JackpotRespInfo& record) {
    return JackpotData{i, record.lastWnName, truncated32(record.lastWnGold), record.lastWnTime, 1};
}

// Returns a reference, into the cached response or to a lasting empty list when nothing is cached
// yet. Callers can loop without a null test, but should not keep the reference across a later
// reply.
const std::vector<dao::JackpotRespInfo>& cachedJackpots() {
    static const std::vector<dao::JackpotRespInfo> none;
    const auto& cache = NetworkData::refreshLumenvaleResponse;
    return cache ? cache->jackpotList : none;
}

}  // namespace

JackpotDataManager::JackpotDataManager() {
    StaticAutoRelease::Regist("JackpotDataManager", &JackpotDataManager::destroyInstance);
}

JackpotDataManager::~JackpotDataManager() { scheduler()->unscheduleAllForTarget(this); }

JackpotDataManager* JackpotDataManager::getInstance() {
    if (_sharedInstance) return _sharedInstance;
    auto* manager = new JackpotDataManager();
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    // The pointer is published only after init succeeds, so a failed start leaves no half-made
    // instance and the next call tries again.
    _sharedInstance = manager;
    return manager;
}

void JackpotDataManager::destroyInstance() {
    JackpotDataManager* manager = _sharedInstance;
    if (!manager) return;
    // Cleared before the release, so that peekInstance cannot hand out an object that is being
    // torn down.
    _sharedInstance = nullptr;
    scheduler()->unscheduleAllForTarget(manager);
    manager->release();
}

bool JackpotDataManager::init() { return true; }

// The flag belongs to the instance: repeated calls do nothing, but a manager created after
// destroyInstance can start its own poll. The period is also passed as the delay, so the first
// request goes out one period after the start.
void JackpotDataManager::startRefresh() {
    if (started) return;
    const float period = SlotConfig::LUMEN_VALE_REFRESH_TIME;
    // The scheduler directly, unpaused: a node off stage would pause its own timers.
    scheduler()->schedule(
        [this](float) {
            RefreshLumenvaleHandler::send([this](int status, void* data) { onRefreshFinished(status, data); }, this);
        },
        this, period, engine::kRepeatForever, period, false, kWorldPollKey);
    started = true;
}

// Status and payload are ignored because the pools are read from the cache, whatever it holds at
// that moment.
void JackpotDataManager::onRefreshFinished(int, void*) { refreshJackpotPool(); }

void JackpotDataManager::refreshJackpotPool() {
    const auto& list = cachedJackpots();
    // Entries past kPoolCount are dropped, and a list shorter than before leaves the later pools
    // at their earlier values.
    for (std::size_t i = 0; i < list.size() && i < kPoolCount; ++i) jackpotPools[i] = list[i].jackpotPool;
}

double JackpotDataManager::poolOf(int venue) const {
    if (venue < 0 || static_cast<std::size_t>(venue) >= kPoolCount) return 0;
    return jackpotPools[static_cast<std::size_t>(venue)];
}

// Compares sizes only. A new winner in a list of unchanged length is left for getDataNeedShow to
// find, and an empty cache empties the records.
void JackpotDataManager::checkDataInit() {
    const auto& list = cachedJackpots();
    if (list.size() == winnerRecords.size()) return;
    winnerRecords.clear();
    for (std::size_t i = 0; i < list.size(); ++i) addJackpotData(winnerOf(static_cast<int>(i), list[i]));
}

const JackpotData* JackpotDataManager::getDataNeedShow() {
    // Taken before checkDataInit, which may rebuild the records. With 5 cached venues and no
    // records yet, the rebuild makes 5 records, but 0 differs from 5 and the call returns null, so
    // old wins are not announced as new.
    const std::size_t before = winnerRecords.size();
    checkDataInit();
    const auto& list = cachedJackpots();
    if (before != list.size()) return nullptr;  // just rebuilt: nothing counts as changed
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].lastWnTime == winnerRecords[i].time) continue;
        // Stored before returning, so the same win is not reported twice. A changed time of 0 is
        // stored too but yields null, and later venues wait for the next call. The returned
        // pointer lies inside winnerRecords and is good only until that vector is rebuilt.
        setJackpotData(static_cast<int>(i), winnerOf(static_cast<int>(i), list[i]));
        return list[i].lastWnTime != 0 ? &winnerRecords[i] : nullptr;
    }
    return nullptr;
}

JackpotData* JackpotDataManager::getDataByIndex(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= winnerRecords.size()) return nullptr;
    return &winnerRecords[static_cast<std::size_t>(i)];
}

void JackpotDataManager::addJackpotData(const JackpotData& data) { winnerRecords.push_back(data); }

void JackpotDataManager::setJackpotData(int i, const JackpotData& data) {
    if (JackpotData* record = getDataByIndex(i)) *record = data;
}

void JackpotDataManager::reSendChampInfo(const std::function<void()>& onDone) {
    onRoomsDone = onDone;
    requestChampInfo(0);
}

void JackpotDataManager::requestChampInfo(float) {
    // Drops the waiting poll, so a request made by hand replaces it and does not run beside it.
    scheduler()->unschedule(kRoomPollKey, this);
    ChampSelectHandler::send([this](int status, void* data) { onChampReqFinished(status, data); }, this);
}

void JackpotDataManager::stopRefreshChamp() { scheduler()->unschedule(kRoomPollKey, this); }

bool JackpotDataManager::isPollingRooms() const { return scheduler()->isScheduled(kRoomPollKey, this); }

ChampSelectData* JackpotDataManager::getChampSelectData(int room) {
    if (room < 0 || room >= kRoomCount) return nullptr;
    return &roomData[static_cast<std::size_t>(room)];
}

std::int32_t JackpotDataManager::prizeOf(double pool, double percent) {
    // Rounds a fraction up while ignoring tiny floating-point excess: 333.5 becomes 334.49999999
    // and pays 334, while 300.000000001 still pays 300.
    return truncated32(0.99999999 + pool * percent);
}

void JackpotDataManager::applyRooms(const dao::SelectChampResponse& reply) {
    if (reply.properties.size() < static_cast<std::size_t>(kRoomCount)) {
        logx::error("champ/select lists %d rooms, not %d: the missing ones keep their records",
                    static_cast<int>(reply.properties.size()), kRoomCount);
    }
    // Rebuilt with one entry per room in roomData order. A room absent from the reply pushes its
    // old end time, which keeps the indexes aligned.
    ChampionRanking::champEndTimes.clear();
    const long long now = Utils::getCurrentTime();
    for (std::size_t j = 0; j < roomData.size(); ++j) {
        ChampSelectData& room = roomData[j];
        if (j < reply.properties.size()) {
            const dao::ChampRoomProperty& p = reply.properties[j];
            // The server's remaining time is added to the local clock, which cancels any
            // difference between the two clocks. With server time 5000, end 65000 and local time
            // 9000, the room ends at 69000, 60 seconds from now.
            room.endTime = now + p.endTime - reply.serverTime;
            room.levelLimit = p.levelLimit;
            room.levelUpper = p.levelUpper;
            room.prizePool = p.prizePool;
            if (p.awardPercent.size() < room.prizes.size()) {
                logx::error("champ/select room %d has %d prize shares, not 3: the missing prizes are 0",
                            static_cast<int>(j), static_cast<int>(p.awardPercent.size()));
            }
            for (std::size_t i = 0; i < room.prizes.size(); ++i) {
                room.prizes[i] = i < p.awardPercent.size() ? prizeOf(p.prizePool, p.awardPercent[i]) : 0;
            }
        }
        ChampionRanking::champEndTimes.push_back(room.endTime);
    }
}

void JackpotDataManager::onChampReqFinished(int, void* data) {
    // Without a reply the rooms keep their last values, yet the callback still runs and the next
    // poll is still scheduled.
    if (const auto* reply = static_cast<const dao::SelectChampResponse*>(data)) applyRooms(*reply);
    if (onRoomsDone) {
        // Emptied first: the callback may ask again and store a new one.
        std::function<void()> done = std::move(onRoomsDone);
        onRoomsDone = nullptr;
        done();
    }
    // A single shot after the delay, set from the reply instead of a repeating timer, so a slow
    // answer pushes the next poll back.
    scheduler()->schedule([this](float elapsed) { requestChampInfo(elapsed); }, this, 0, 0, kRoomPollDelay, false,
                          kRoomPollKey);
}
