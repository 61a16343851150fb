#pragma once

#include "machine/view/GameBaseView.h"

// The tournament screen, so far its round cycle: the standings refresh one period after each reply,
// and a reply that says the round has changed fetches the next round. The spin object reaches it
// after every tournament spin (sendJumpRequest, reScheduleRefresh, lastJumpSerial).
class ChampionViewImpl : public GameBaseView {
public:
    static constexpr const char* kRefreshKey = "game_scene_refresh";
    // How long a round change remembers the round it left.
    static constexpr float kLeftRoundMemory = 10.0f;
    static constexpr const char* kRefreshEvent = "champGameRefresh";
    static constexpr const char* kJumpEvent = "champGameJump";

    static ChampionViewImpl* create(GameBaseControl* control);

    // Arms the first refresh one period after the screen is built.
    bool initWithControl(GameBaseControl* owner) override;
    // Starts the change to the round that replaced the one shown, once per round.
    void sendJumpRequest() override;
    // The pending refresh starts its period again.
    void reScheduleRefresh() override;
    // One "champ/refresh", `SlotConfig::GAME_SCENE_REFRESH_TIME` s from now.
    void scheduleRefresh();

    void onChampRefreshFinished(int tag, void* data);
    void onChampJumpFinished(int status, void* data);

    // A round change is being fetched: refresh replies are dropped meanwhile.
    bool jumpBusy = false;
};
