#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/Node.h"

class RankingDetail;
class RankingUser;

namespace engine {
class EventCustom;
class MenuItemSprite;
class Ref;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

// The tournament ranking panel at the left edge of the tournament screen: the round clock as a bar
// with the time left, the prize pool rolling to its newest value, the number of players and three
// rows of standings around the player. It reads the reply cache and follows the screen's events;
// when its clock runs out it raises "champTimeUp" (at most once per 10 s).
class ChampionRanking : public engine::Node {
public:
    // Number of paid ranks of the round the panel shows: the last entry of the room's award ranks.
    static std::int32_t awardCount;
    // The running room: 0 for venue 1000, 1 for venue 1001 (set by the entry dialog).
    static std::int32_t curSelect;
    // Local end time in ms of each room's running round: two entries after every room poll.
    static std::vector<std::int64_t> champEndTimes;
    // The end time of the running room's round, 0 when the poller has not filled it.
    static std::int64_t currentEndTime();

    static constexpr const char* kTimeUpEvent = "champTimeUp";
    static constexpr const char* kRefreshEvent = "champGameRefresh";
    static constexpr const char* kJumpEvent = "champGameJump";
    static constexpr const char* kCloseEvent = "champRankClose";
    static constexpr const char* kShowHistoryEvent = "champShowHistory";
    static constexpr float kTickSeconds = 0.2f;
    static constexpr long long kTimeUpSpacingSeconds = 10;
    static constexpr int kRows = 3;
    static constexpr const char* kTickKey = "champ_ranking_time_left";

    static ChampionRanking* create();
    bool init() override;

    void refreshTimeLeft(float elapsed);
    void dataInit();
    void dataRefresh();
    void refreshLabels();
    void onChampRefreshCallback(engine::EventCustom* event);
    void onChampJumpCallback(engine::EventCustom* event);
    void clickOpenBtn(engine::Ref* sender);
    void closeRanking(engine::EventCustom* event);
    void onShowHistoryCallback(engine::EventCustom* event);

    // The bar's image for the time left: red below a minute, yellow below a quarter, else green.
    static const char* barImage(long long secondsLeft, float percentLeft);

    engine::Label* getTimeLabel() const { return timeLabel; }
    engine::Label* getPoolLabel() const { return poolLabel; }
    engine::Label* getPlayersLabel() const { return playersLabel; }
    engine::ProgressTimer* getBar() const { return bar; }
    const char* getBarImage() const { return barName; }
    bool isOpen() const { return open; }
    RankingDetail* getDetail() const { return detail; }
    engine::MenuItemSprite* getOpenButton() const { return openButton; }
    RankingUser* getRow(int i) const { return rows[static_cast<std::size_t>(i)]; }
    double getPoolShown() const { return poolShown; }
    double getPrizePool() const { return prizePool; }
    std::int32_t getPlayers() const { return players; }
    std::int64_t getEndTime() const { return endTime; }
    std::int32_t getRoundSeconds() const { return roundSeconds; }

private:
    void setBarImage(const char* name);
    // Start of a round: its end, length and award ranks, and the pool counting up its last 1000.
    void startRound(int durationMinutes, const std::vector<std::int32_t>& awardRank, double pool);

    void setOpenLook();

    bool open = false;
    engine::MenuItemSprite* openButton = nullptr;
    RankingDetail* detail = nullptr;
    engine::Sprite* background = nullptr;
    engine::ProgressTimer* bar = nullptr;
    const char* barName = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* poolLabel = nullptr;
    engine::Label* playersLabel = nullptr;
    std::array<RankingUser*, kRows> rows{};
    std::int64_t endTime = 0;
    long long lastTimeUp = 0;  // wall clock seconds; 0: none raised yet
    std::int32_t roundSeconds = 0;
    double prizePool = 0;
    double poolShown = 0;
    std::int32_t players = 0;
};
