#pragma once

#include <array>
#include <functional>

#include "machine/control/GameBaseSpin.h"
#include "machine/spin/SpinSteps.h"

class GameBaseShow;
class Wheel1;

// Where a spin of the standard reels is.
enum class SpinPhase { idle = 0, waitingResult = 1, speedingUp = 2, stopping = 3 };

// The spin object of the ordinary and tournament venues: starts the reels, sends the spin, has the
// reply fitted and classified one frame after it arrived, stops the reels from left to right at a
// pace set by their speed (the promising ones spin on), ducks the background music while they turn,
// and tells the controller when the last reel is at rest.
class GeneralSpinImpl : public GameBaseSpin {
public:
    static constexpr int kMaxReels = 5;
    // Hold of reel i: i times this factor times the square root of reel 0's speed.
    static constexpr double kStopFactor = 0.0076;
    // The anticipation starts once the reel before the first promising one is this slow.
    static constexpr float kExcitedStartSpeed = -1000.0f;
    static constexpr float kExcitedHoldFactor = 3.0f;
    static constexpr float kDuckedVolume = spinsteps::kDuckedVolume;
    static constexpr float kDuckTime = spinsteps::kDuckTime;
    static constexpr float kRestoreTime = spinsteps::kRestoreTime;
    static constexpr int kNoExcitedReel = 10;
    static constexpr const char* kExcitedSound = "excited_begin";

    // Null (logged) when the controller has no screen or a reel cannot be made.
    static GeneralSpinImpl* create(GameBaseControl* control);
    // The reels go with it.
    ~GeneralSpinImpl() override;

    bool initWithControl(GameBaseControl* owner) override;
    void movedByTouch(float speed, float drag) override;
    void beginSpin(int swipe, float speed, float drag) override;
    virtual void onSpinFinished();
    virtual void update(float dt);

    // The replies of "game/spin" (or "game/ninja") and of "champ/spin".
    void onNetworkFinished(int status, void* data);
    void onChampSpinFinished(int serialId, void* data);
    // A reel is at rest (venue 11: the reel whose top row holds a wild starts its sink first).
    void onWheelFinished(int reel);

    // The experience venues: every cell shows the experience word on the experience symbol.
    void showExpWord();
    // Stacked symbols while the reels run freely.
    void setMultiIcon(bool on);
    // Venue 9's cascade clears this row on every reel.
    void updateItem(int row);

    Wheel1* wheelAt(int reel) const { return reel >= 0 && reel < reelCount ? wheels[static_cast<std::size_t>(reel)] : nullptr; }

    std::array<Wheel1*, kMaxReels> wheels{};  // retained
    SpinPhase phase = SpinPhase::idle;
    GameBaseShow** showSlot = nullptr;
    bool evaluated = false;
    float drag = 0;
    float stopFactor = 0;
    int tickReel = 0;
    int firstExcitedReel = kNoExcitedReel;
    bool isExcited = false;
    int reelCount = 0;

protected:
    using WheelMaker = std::function<Wheel1*(int reel)>;
    // Everything of initWithControl but which reel class is made.
    bool initWith(GameBaseControl* owner, const WheelMaker& makeWheel);

private:
    // One frame after the reply: fitted to the venue, then classified.
    void evaluateLater();
    void evaluate();
    bool allReported() const;
};
