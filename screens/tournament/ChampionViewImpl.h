#pragma once

#include <cstdint>
#include <functional>

#include "screens/GeneralViewImpl.h"

class ChampionEndDialog;
class ChampionRanking;

namespace engine {
class EventCustom;
}

// The tournament screen: the standard machine screen with the ranking panel and the round cycle on
// top. It keeps the standings current ("champ/refresh" one period after each reply), changes to the
// next round when a reply says the round has changed ("champ/info"), asks how the player did in the
// round that ended ("champ/result") and offers the prize in the end-of-round dialog. The spin object
// reaches it after every tournament spin (sendJumpRequest, reScheduleRefresh, lastJumpSerial).
class ChampionViewImpl : public GeneralViewImpl {
public:
    static constexpr const char* kRefreshKey = "game_scene_refresh";
    // How long a round change remembers the round it left.
    static constexpr float kLeftRoundMemory = 10.0f;
    // The refresh goes this soon after the panel's clock ran out.
    static constexpr float kTimeUpDelay = 2.0f;
    // The round's end stays this long once the result is in; the result shows this long after it.
    static constexpr float kEndDialogStay = 3.0f;
    static constexpr float kResultDelay = 4.0f;
    static constexpr int kRankingZ = 100;
    static constexpr const char* kRefreshEvent = "champGameRefresh";
    static constexpr const char* kJumpEvent = "champGameJump";
    static constexpr const char* kCloseEvent = "champRankClose";

    static ChampionViewImpl* create(GameBaseControl* control);
    ~ChampionViewImpl() override;

    bool initWithControl(GameBaseControl* owner) override;
    void onSpinStart() override;
    // One "champ/refresh", `SlotConfig::GAME_SCENE_REFRESH_TIME` s from now.
    void scheduleRefresh() override;
    // Starts the change to the round that replaced the one shown, once per round.
    void sendJumpRequest() override;
    // The pending refresh starts its period again.
    void reScheduleRefresh() override;

    void showChampEndDialog();
    // At entry: a prize never claimed, or the sum of several.
    void checkPrizeNotClaim();

    void onChampRefreshFinished(int tag, void* data);
    void onChampJumpFinished(int status, void* data);
    void onChampResultFinished(int serial, void* data);
    void onChampTimeUp(engine::EventCustom* event);

    ChampionRanking* rankingPanel = nullptr;
    ChampionEndDialog* endDialog = nullptr;
    // A round change is being fetched: refresh replies are dropped meanwhile.
    bool jumpBusy = false;
    std::int32_t paidRanks = 0;
    std::int32_t resultRank = 0;
    std::int32_t resultPrize = 0;

protected:
    ChampionViewImpl() = default;

private:
    void armRefresh(float delay);
    void later(float delay, std::function<void()> work);
};
