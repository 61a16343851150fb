/*
 * Computes how a reel moves, frame by frame, and passes the results on through callbacks. A spin
 * starts in runWithSpeed, runs up to its target speed and then holds without end until
 * holdOn(seconds) sets a limit; after that the slow-down and the bounce follow by themselves. The
 * stages share offset, elapsed and duration, and each change of state restarts elapsed. offset
 * stays within one cell height, as each full cell is taken off and reported by onChange before
 * onMoving gets the rest.
 */
#include "machine/reel/SpeedEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio/MusicPlayer.h"
#include "core/data/SlotConfig.h"
#include "core/log/logx.h"
#include "core/utils/RandomUtil.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SlotType.h"
#include "machine/reel/Wheel1.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr float kButtonStartTime = 0.7f;
constexpr float kButtonTargetSpeed = -4000.0f;
constexpr float kSwipeSpeedLimit = -5000.0f;
// Swipes faster than this keep their own speed; slower ones are brought up to it.
constexpr float kSwipeFast = -1580.0f;
constexpr float kSwipeRandomTime = 0.2f;
constexpr float kSwipeSlowTime = 0.79f;
constexpr float kSwipeRampRate = 2000.0f;
constexpr int kExtraCells = 4;
constexpr float kBounceShare = 0.45f;
constexpr float kLandedSlack = 0.1f;
constexpr double kBounceTimeFactor = 250.0;
constexpr float kStopSoundAt = 0.9f;

constexpr const char* kTickSound = "wheel_tick";

void playOnce(const std::string& name) { MusicPlayer::getInstance()->playEffect(name, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

SpeedEngine* SpeedEngine::create(int index, float brakeFactor) {
    auto* made = new SpeedEngine();
    if (!made->init(index, brakeFactor)) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

// Without this the scheduler would go on calling update on a destroyed object.
SpeedEngine::~SpeedEngine() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

bool SpeedEngine::init(int reel, float brake) {
    const SceneType& venue = *SceneType::_currentPtr;
    if (reel < 0 || reel >= venue.slotType->reelCount) {
        logx::error("no reel %d in venue %d", reel, venue.id);
        return false;
    }
    index = reel;
    brakeFactor = brake;
    rows = venue.slotType->rowsPerReel[static_cast<std::size_t>(reel)];
    cellHeight = venue.sourceTable->layout[0].y;
    tickSound = index == 0;
    // The block's curves are the standard reels' own.
    const Wheel1_Static_Initial& curves = Wheel1_Static_Initial::instance;
    speedCurve = curves.buttonSpeedUp;
    slowCurve = curves.slowDown;
    bounceCurve = curves.bounce;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void SpeedEngine::runWithSpeed(int swipe, float swipeSpeed, float) {
    cellsPassed = 0;
    elapsed = 0;
    idle = false;
    const Wheel1_Static_Initial& curves = Wheel1_Static_Initial::instance;
    if (!swipe) {
        speed = startSpeed = 0;
        targetSpeed = kButtonTargetSpeed;
        duration = kButtonStartTime;
        speedCurve = curves.buttonSpeedUp;
    } else {
        const float s = swipeSpeed;
        // Down is negative, so max limits the speed: a swipe at -6000 starts at -5000.
        speed = startSpeed = std::max(s, kSwipeSpeedLimit);
        const float r = static_cast<float>(RandomUtil::nextReal(kSwipeRandomTime));
        if (s < kSwipeFast) {
            duration = r;
            targetSpeed = s + 1000 * r;
        } else if (s < 0) {
            // A slower swipe needs longer to catch up: s = -580 gives 1000 / 2000 = 0.5 seconds,
            // plus r.
            duration = (s - kSwipeFast) / kSwipeRampRate + r;
            targetSpeed = kSwipeFast - 1000 * r;
        } else {
            duration = kSwipeSlowTime + r;
            targetSpeed = kSwipeFast - 1000 * r;
        }
        speedCurve = curves.swipeSpeedUp;
    }
    // The cells go on from wherever a drag left them.
    state = ReelMotionState::speedUp;
}

void SpeedEngine::holdOn(float seconds) {
    duration = seconds;
    elapsed = 0;
    state = ReelMotionState::hold;
}

void SpeedEngine::holdOn() { holdOn(kEndlessHold); }

void SpeedEngine::update(float dt) {
    switch (state) {
        case ReelMotionState::speedUp: speedingUp(dt); break;
        case ReelMotionState::hold: holding(dt); break;
        case ReelMotionState::slowDown: slowingDown(dt); break;
        case ReelMotionState::bounce: bouncing(dt); break;
        case ReelMotionState::idle: break;
    }
}

void SpeedEngine::speedingUp(float dt) {
    elapsed += dt;
    if (elapsed >= duration) {
        speed = targetSpeed;
        holdOn();
    } else {
        const float c = speedCurve(elapsed / duration);
        speed = c * targetSpeed + (1 - c) * startSpeed;
    }
    freeRun(speed * dt);
}

void SpeedEngine::holding(float dt) {
    elapsed += dt;
    if (elapsed > duration) {
        // This frame moves nothing; the slow-down takes up the same offset in the next one.
        beginSlowDown();
        return;
    }
    freeRun(speed * dt);
}

// Plans whole cells from the speed, so the stop falls on a cell boundary. With brakeFactor 0.0001,
// speed -4000, offset 0, three rows and cells 100 high, plan is 800 / 100 + 0.5 = 8.5, so 8 cells
// pass and slowDistance is 845. The speed must not be zero here, as the duration divides by it.
void SpeedEngine::beginSlowDown() {
    const double v = std::fabs(static_cast<double>(speed));
    const double plan = (0.5 * brakeFactor * v * v - offset) / cellHeight + 0.5;
    // Enough cells to refill the whole column, so every row of the result comes in.
    cellsToPass = std::max(static_cast<int>(plan), rows + kExtraCells);
    bounceAmplitude = kBounceShare * cellHeight;
    // Counting offset in makes the path end exactly one bounce below the stop, wherever the reel
    // stood between two cells.
    slowDistance = offset + static_cast<float>(cellsToPass) * cellHeight + bounceAmplitude;
    // The curve's slope at its start, so the slow-down takes over at the speed the block has.
    const float step = SlotConfig::WHEEL_MAX_DTIME;
    duration = static_cast<float>(slowCurve(step) / step * slowDistance / v);
    cellsPassed = 0;
    slowCovered = 0;
    elapsed = 0;
    slowStartOffset = offset;
    state = ReelMotionState::slowDown;
}

void SpeedEngine::slowingDown(float dt) {
    elapsed += dt;
    slowCovered = elapsed >= duration ? slowDistance : slowDistance * slowCurve(elapsed / duration);
    offset = slowStartOffset + static_cast<float>(cellsPassed) * cellHeight - slowCovered;
    if (slowDistance - slowCovered < kLandedSlack) {
        // Exactly the bounce below the stop, whatever the curve did in this last frame.
        offset = static_cast<float>(cellsPassed - cellsToPass) * cellHeight - bounceAmplitude;
        elapsed = 0;
        stopSoundPlayed = false;
        duration = static_cast<float>(kBounceTimeFactor * brakeFactor * std::sqrt(static_cast<double>(bounceAmplitude)));
        state = ReelMotionState::bounce;
    }
    // Runs after landing too, so the last cells still get reported. With 8 cells to pass, 7 passed
    // and 100 per cell, the landing offset is -145; one round makes it -45 and reports 0 left.
    while (offset <= -cellHeight) {
        offset += cellHeight;
        ++cellsPassed;
        if (onChange) onChange(1, cellsToPass - cellsPassed);
        tick();
    }
    if (onMoving) onMoving(offset);
}

void SpeedEngine::bouncing(float dt) {
    elapsed += dt;
    // Tested before the end of the bounce, so a long frame that skips the rest still plays the
    // sound.
    if (!stopSoundPlayed && elapsed >= kStopSoundAt * duration) {
        stopSoundPlayed = true;
        playOnce("line" + std::to_string(index));
    }
    if (elapsed >= duration) {
        offset = 0;
        finish();
    } else {
        // The curve falls from 1 to 0, which lifts the cells from the dip to the stop.
        offset = -bounceAmplitude * bounceCurve(elapsed / duration);
    }
    if (onMoving) onMoving(offset);
}

void SpeedEngine::finish() {
    // The callback comes first, with state still bounce; a spin started inside it would be wiped
    // by the resets below.
    if (onFinish) onFinish(index);
    elapsed = speed = 0;
    cellsToPass = cellsPassed = 0;
    state = ReelMotionState::idle;
    idle = true;
}

// A long frame may cross several cells, so both directions loop. The count is -1 because no stop
// is planned yet.
void SpeedEngine::freeRun(float dy) {
    offset += dy;
    while (offset <= -cellHeight) {
        offset += cellHeight;
        if (onChange) onChange(1, -1);
    }
    while (offset >= cellHeight) {
        offset -= cellHeight;
        if (onChange) onChange(0, -1);
        tick();
    }
    if (onMoving) onMoving(offset);
}

// cellsPassed is 0 after finish and counts the net drag, down positive. At offset 90 with cells of
// 100, a first drag of 30 upwards leaves offset 20 and reports kind 2 with -1.
void SpeedEngine::movedByTouch(float dy, float) {
    offset += dy;
    while (offset <= -cellHeight) {
        offset += cellHeight;
        ++cellsPassed;
        if (onChange) onChange(3, cellsPassed);
        tick();
    }
    while (offset >= cellHeight) {
        offset -= cellHeight;
        --cellsPassed;
        if (onChange) onChange(2, cellsPassed);
        tick();
    }
    if (onMoving) onMoving(offset);
}

void SpeedEngine::tick() const {
    if (tickSound) playOnce(kTickSound);
}
