#pragma once

#include "bonus/BonusData.h"
#include "core/loading/ILoading.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

// The curtain of a bonus game: it closes over the machine, loads the round's files in stages while
// "bonus/enter" is answered, hands over to the game once all three are done, and opens again on the
// game's own scene. While it exists it takes every touch, so nothing below it can be played.
class BonusLoading : public ILoading {
public:
    static BonusLoading* create(BonusData& data);
    // What a curtain preloaded for the data leaves the caches again.
    static void purge(BonusData& data);
    // The curtain's icon overshoots before it settles at full size: progress to eased progress.
    static float iconCurve(float t);

    void onNetworkFinished(int status, void* data);

    void loadInit() override;
    void loadLeft() override;
    void loadEnded() override;

    bool isDoorsClosed() const { return doorsClosed; }
    bool isDoorsOpen() const { return doorsOpen; }

    static constexpr float kCloseTime = 1.3f;  // showOpen: the curtain comes down
    static constexpr float kOpenTime = 0.7f;   // showClose: the curtain goes up

protected:
    explicit BonusLoading(BonusData& data) : data_(data) {}
    ~BonusLoading() override;
    bool init() override;

private:
    void showOpen();
    void showClose();

    BonusData& data_;
    engine::Sprite* left_ = nullptr;
    engine::Sprite* right_ = nullptr;
    engine::Sprite* centre_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    bool doorsClosed = false;
    bool doorsOpen = false;
};
