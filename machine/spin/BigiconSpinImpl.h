#pragma once

#include <array>

#include "machine/control/GameBaseSpin.h"
#include "machine/spin/GeneralSpinImpl.h"

class GameBaseShow;
class Wheel1;
class Wheel2;

// The spin object of the big-icon venues (1, 4 and 8): standard reels on reels 0 and 4, the
// big-icon block on reels 1-3. It starts them, sends the spin, has the reply fitted and classified
// one frame after it arrived, stops reel 0, reel 4 and the block at fixed intervals (nothing spins
// on longer here), ducks the background music while they turn, and tells the controller when the
// block is at rest.
class BigiconSpinImpl : public GameBaseSpin {
public:
    // The outer reels take this share of a swipe or a drag.
    static constexpr float kOuterSpeedFactor = 0.7f;
    // A button start lets the outer reels follow the block this much later.
    static constexpr float kOuterButtonDelay = 0.12f;
    // Holds once the result is known: reel 0, reel 4, the block.
    static constexpr float kStopFactor = 0.3f;
    static constexpr float kBlockHold = 0.9f;

    // Null (logged) when the controller has no screen or a reel or the block cannot be made.
    static BigiconSpinImpl* create(GameBaseControl* control);
    // The reels and the block go with it.
    ~BigiconSpinImpl() override;

    bool initWithControl(GameBaseControl* owner) override;
    // Upward drags move nothing.
    void movedByTouch(float speed, float drag) override;
    void beginSpin(int swipe, float speed, float drag) override;
    virtual void onSpinFinished();
    virtual void update(float dt);

    // The reply of "game/spin".
    void onNetworkFinished(int status, void* data);
    // The block's engine tells when it is at rest; the reels' reports are not waited for.
    void onWheelFinished(int reel) {}

    std::array<Wheel1*, 2> wheels{};  // retained: reel 0, reel 4
    Wheel2* block = nullptr;           // retained: reels 1-3
    SpinPhase phase = SpinPhase::idle;
    GameBaseShow** showSlot = nullptr;
    bool evaluated = false;
    float drag = 0;
    float stopFactor = 0;
    int firstExcitedReel = GeneralSpinImpl::kNoExcitedReel;
    bool isExcited = false;
    int reelCount = 2;

private:
    void runOuterReels(int swipe, float speed);
};
