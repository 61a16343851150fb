#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace com::brightharbor::lumenvale::dao::thrift {
class SelectChampResponse;
}

// One venue's last jackpot winner, as the world map announces it.
struct JackpotData {
    std::int32_t index = 0;
    std::string name;
    std::int32_t amount = 0;
    std::int64_t time = 0;
    std::int32_t flag = 1;
};

// One tournament room as the world map and the entry dialog show it.
struct ChampSelectData {
    double prizePool = 0;
    std::int64_t endTime = 0;  // local clock, ms
    std::int32_t levelLimit = 0;
    std::int32_t levelUpper = 0;
    std::array<std::int32_t, 3> prizes{};
};

// The process-wide poller behind the world map: the jackpot pools and last winners of every venue
// ("world/refresh" on a repeating timer) and the two tournament rooms ("champ/select" on demand, then
// every 15 s). It is never put on a scene: it owns its requests and is the target of its two timers,
// which run unpaused whatever scene shows.
class JackpotDataManager : public engine::Node {
public:
    static constexpr const char* kWorldPollKey = "jackpot_data_manager";
    static constexpr const char* kRoomPollKey = "champ_data_req";
    static constexpr float kRoomPollDelay = 15.0f;
    static constexpr std::size_t kPoolCount = 16;
    static constexpr int kRoomCount = 2;

    static JackpotDataManager* getInstance();
    static JackpotDataManager* peekInstance() { return _sharedInstance; }
    static void destroyInstance();

    bool init() override;

    // Starts the world poll once per process; its period is read now.
    void startRefresh();
    bool isStarted() const { return started; }
    // The pools of the cached jackpot list, as a poll reply would copy them.
    void refreshJackpotPool();
    // The pool of a venue, 0 outside the list.
    double poolOf(int venue) const;

    // The first winner that changed since the last look, or null; one change per call.
    const JackpotData* getDataNeedShow();
    void checkDataInit();
    JackpotData* getDataByIndex(int i);
    void addJackpotData(const JackpotData& data);
    void setJackpotData(int i, const JackpotData& data);

    // Asks for the rooms now; `onDone` (replacing any earlier one) runs once with the next reply.
    void reSendChampInfo(const std::function<void()>& onDone);
    void requestChampInfo(float elapsed);
    // No further room poll until the next reSendChampInfo (a request in flight still answers).
    void stopRefreshChamp();
    ChampSelectData* getChampSelectData(int room);
    bool isPollingRooms() const;

    void onRefreshFinished(int status, void* data);
    void onChampReqFinished(int status, void* data);
    // Applies one room list; rooms or prizes the server left out are kept or read as 0.
    void applyRooms(const com::brightharbor::lumenvale::dao::thrift::SelectChampResponse& reply);

    // A whole-coin prize: 0.99999999 + pool x percent, truncated and held to the range of int32.
    static std::int32_t prizeOf(double pool, double percent);

    std::array<double, kPoolCount> jackpotPools{};
    std::vector<JackpotData> winnerRecords;
    std::array<ChampSelectData, kRoomCount> roomData{};

private:
    JackpotDataManager();
    ~JackpotDataManager() override;

    static JackpotDataManager* _sharedInstance;
    bool started = false;
    std::function<void()> onRoomsDone;
};
