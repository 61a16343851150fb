#pragma once

#include <functional>

#include "platform/base/Ref.h"

// The motion of one reel without any cells: a position inside one cell height that speeds up,
// holds, slows down past its stop and bounces back into it. Each frame it reports the position, and
// every crossing of a cell boundary, to whoever owns the cells (the big-icon block).
//
// Design points, y up; a negative speed moves the cells down, so new rows enter at the top.
class SpeedEngine : public engine::Ref {
public:
    using Curve = std::function<float(float)>;
    using MovingCallback = std::function<void(float offset)>;
    // kind 0: the free run crossed a cell upwards (count -1); 1: the run crossed a cell downwards
    // (count -1 in the free run, the cells still to pass in the slow-down); 2 and 3: a drag crossed a
    // cell upwards or downwards (count: the net cells dragged after the crossing).
    using ChangeCallback = std::function<void(int kind, int count)>;
    using FinishCallback = std::function<void(int index)>;

    // Where the engine is in its motion.
    enum class ReelMotionState { idle = 0, speedUp = 1, hold = 2, slowDown = 3, bounce = 4 };

    static constexpr float kEndlessHold = 100000000.0f;

    // Null (logged) when the current venue has no reel `index`.
    static SpeedEngine* create(int index, float brakeFactor);
    // Its per-frame update goes with it.
    ~SpeedEngine() override;

    // Starts a spin: from the spin button (swipe 0), or from a swipe at `speed` points per second.
    void runWithSpeed(int swipe, float speed, float drag);
    // Runs on at the speed reached for `seconds`, then slows down onto the stop.
    void holdOn(float seconds);
    void holdOn();
    // The finger drags the resting cells by `dy` points.
    void movedByTouch(float dy, float drag);

    void update(float dt);

    Curve speedCurve;
    Curve slowCurve;
    Curve bounceCurve;
    MovingCallback onMoving;
    ChangeCallback onChange;
    FinishCallback onFinish;
    ReelMotionState state = ReelMotionState::idle;
    bool idle = true;
    bool tickSound = false;
    bool stopSoundPlayed = false;
    float offset = 0;
    float slowStartOffset = 0;
    float duration = 0;
    float elapsed = 0;
    float slowDistance = 0;
    float slowCovered = 0;
    float bounceAmplitude = 0;
    int cellsToPass = 0;
    int cellsPassed = 0;
    float speed = 0;
    float startSpeed = 0;
    float targetSpeed = 0;
    int index = 0;
    float brakeFactor = 0;
    float cellHeight = 0;

protected:
    SpeedEngine() = default;
    bool init(int reel, float brake);

private:
    void speedingUp(float dt);
    void holding(float dt);
    void beginSlowDown();
    void slowingDown(float dt);
    void bouncing(float dt);
    void finish();
    // Speed-up and hold: new rows come in at the top, or, while the cells rise, at the bottom.
    void freeRun(float dy);
    void tick() const;

    // Rows of reel `index`: the slow-down passes at least this many cells and four more.
    int rows = 0;
};
