#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "machine/reel/ItemImpl.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

class GameBaseControl;
class GameBaseView;
class SceneType;
class SlotType;

namespace engine {
class Node;
class SkeletonAnimation;
}  // namespace engine

// Where a standard reel is in its motion. The values are the ones the reel has always reported.
enum class ReelMotionState { idle = 0, speedUp = 1, hold = 3, slowDown = 4, bounce = 5 };

// The easing curves of the standard reels, over t in [0, 1]; built once and copied into each reel.
struct Wheel1_Static_Initial {
    using Curve = std::function<float(float)>;

    Wheel1_Static_Initial();

    // From the spin button: dips below 0 first, so the cells rise a little before they fall.
    Curve buttonSpeedUp;
    // From a swipe, and the anticipation's speed-up.
    Curve swipeSpeedUp;
    Curve exitedSpeedUp;
    // Onto the result: passes 1 near t = 0.82, where the bounce takes over.
    Curve slowDown;
    // Back up into the stop.
    Curve bounce;

    static const Wheel1_Static_Initial instance;
};

// One standard reel: a ring of symbol cells that scrolls down the machine screen. It speeds up,
// runs at full speed until the spin object gives it a hold time, slows down onto the symbols of the
// server's result, overshoots and bounces back, then reports its index. While the machine is idle it
// follows the finger. It also carries the sinking wild of venue 11 and the row clearing of venue 9.
//
// Design points, y up; a negative speed moves the cells down (new symbols enter at the top). Ring
// order 0 is the hidden cell below the visible rows, orders 1 .. rows are the rows from the bottom,
// order count - 1 the hidden cell above. The cells are the screen's (children of its reel layer for
// this reel's row count); the reel keeps a reference to each.
class Wheel1 : public engine::Ref {
public:
    using Curve = std::function<float(float)>;
    using FinishedCallback = std::function<void(int)>;

    static constexpr int kMaxCells = 7;
    static constexpr int kStripSize = 21;
    static constexpr float kEndlessHold = 2147483648.0f;
    static constexpr int kIdleSinkPosition = 5;

    // Null (logged) when the machine has no screen with a reel layer for this reel's rows, or a cell
    // cannot be made.
    static Wheel1* create(int index, GameBaseControl* control, FinishedCallback onFinished);
    // Its per-frame update and its own temporary cells go with it.
    ~Wheel1() override;

    // Starts the reel: from the spin button (swipe 0), or from a swipe at `speed` points per second.
    void runWithSpeed(int swipe, float speed, float drag);
    // Runs on at the speed reached for `seconds`, then slows down onto the result.
    void holdOn(float seconds);
    void holdOn();
    // Anticipation: the frame lights up and the reel speeds up again to full speed for 0.4 s, then
    // holds `holdSeconds` before it stops.
    void speedUpExited(float holdSeconds);
    // The finger drags the resting reel by `dy` points: the stop's symbols, continued by the strip.
    void movedByTouch(float dy, float drag);
    // Venue 11: the wild in the top row walks down to the bottom row, a row per 0.5 s, turning each
    // row it passes into a wild; the reel reports its stop when it arrives.
    void sink();
    // Venue 9: the row clears and the cells above it drop into its place with the current result.
    void updateItem(int row);
    // The cell whose stop gets the special sound: the last bonus in view, else the last scatter.
    virtual ItemImpl* findSpecial();
    ItemImpl* itemAtOrder(int order) const;

    void update(float dt);

    int rows() const { return count - 2; }
    const std::array<std::int16_t, kStripSize>& getStrip() const { return strip; }

    std::array<engine::RefPtr<ItemImpl>, kMaxCells> cells{};
    engine::RefPtr<engine::SkeletonAnimation> edge;  // the anticipation frame; null without its files
    Curve speedCurve;
    Curve slowCurve;
    Curve bounceCurve;
    FinishedCallback onFinished;
    GameBaseControl* control = nullptr;  // the owner's owner, not retained
    ReelMotionState state = ReelMotionState::idle;
    bool reported = false;
    bool atRest = true;
    bool tickSound = false;
    bool stopSoundPlayed = false;
    bool holdAfterSpeedUp = false;
    float heldTime = 0;
    int index = 0;
    int head = 0;
    float offset = 0;
    float slowStartOffset = 0;
    float duration = 0;
    float elapsed = 0;
    float slowDistance = 0;
    float slowCovered = 0;
    float bounceAmplitude = 0;
    int cellsToPass = 0;
    int cellsPassed = 0;
    int sinkPosition = kIdleSinkPosition;
    float speed = 0;
    float startSpeed = 0;
    float targetSpeed = 0;
    bool multiIcon = false;
    int multiIconSymbol = 0;
    int multiIconRun = 0;
    int multiIconCount = 0;
    const SlotType* slotType = nullptr;
    const SceneType* sceneType = nullptr;
    std::array<std::int16_t, kStripSize> strip{};
    int count = 0;
    float cellWidth = 0;
    float cellHeight = 0;

protected:
    Wheel1() = default;
    virtual bool init(int reel, GameBaseControl* owner, FinishedCallback finished);
    // One frame of the bounce; plays the stop sound on the way.
    virtual void bouncing_(float dt);
    // The bounce frame, with the stop sound at `soundFraction` of the bounce; the venue 9 reel
    // throws a dart at a wild.
    void bounceStep(float dt, float soundFraction, bool dartOnWild);
    // Two-phase creation of a reel class: null when its init fails.
    template <class Reel>
    static Reel* make(int index, GameBaseControl* control, FinishedCallback onFinished) {
        auto* reel = new Reel();
        if (!static_cast<Wheel1*>(reel)->init(index, control, std::move(onFinished))) {
            reel->release();
            return nullptr;
        }
        reel->autorelease();
        return reel;
    }

    // The reel's symbol in row k of the cached result, or -1 when the result has none.
    int resultSymbol(int row) const;

private:
    void createEdge(GameBaseView* view);
    void beginSlowDown();
    void slowingDown(float dt);
    void finish();
    void movedByRandom(float dy);
    int getMultiIconIndex();
    void placeCells();
    void tick();
    engine::Node* reelLayer() const;
    // The damping of this reel's slow-down plan and bounce.
    double damping() const;

    // The temporary cell of a running sink, removed with the reel.
    engine::RefPtr<ItemImpl> sinkCell;
};
