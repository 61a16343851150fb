/*
 * Runs a spin as a small state machine polled once a frame. beginSpin sets the reels moving and
 * sends the request, the reply raises evaluated, and update walks phase from speedingUp through
 * waitingResult and stopping until onSpinFinished returns it to idle. The stop needs two things,
 * the block's engine in its hold state and a classified result, and they may come in either order.
 * The block's engine alone decides both transitions that depend on motion.
 */
#include "machine/spin/BigiconSpinImpl.h"

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/log/logx.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel1.h"
#include "machine/reel/Wheel2.h"
#include "machine/spin/SpinSteps.h"
#include "machine/view/GameBaseView.h"
#include "net/handlers/SpinHandler.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr int kFirstBlockReel = 1;
constexpr int kLastReel = 4;

}  // namespace

BigiconSpinImpl* BigiconSpinImpl::create(GameBaseControl* control) {
    return engine::made(new BigiconSpinImpl(), [control](BigiconSpinImpl* s) { return s->initWithControl(control); });
}

BigiconSpinImpl::~BigiconSpinImpl() {
    for (Wheel1*& wheel : wheels) {
        // Entries can still be null when initWithControl gave up halfway; each release here pairs
        // with a retain made there.
        if (wheel) wheel->release();
        wheel = nullptr;
    }
    if (block) block->release();
    block = nullptr;
}

bool BigiconSpinImpl::initWithControl(GameBaseControl* owner) {
    if (!owner || !owner->view) {
        logx::error("a spin object needs a machine with its screen");
        return false;
    }
    control = owner;
    view = owner->view;
    showSlot = &owner->show;
    auto reported = [this](int reel) { onWheelFinished(reel); };
    const int outer[2] = {0, kLastReel};
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel1* wheel = Wheel1::create(outer[i], owner, reported);
        if (!wheel) return false;
        wheel->retain();
        wheels[i] = wheel;
    }
    block = Wheel2::create(kFirstBlockReel, owner, reported);
    if (!block) return false;
    block->retain();
    // After the reels and the block's engine, so each frame moves them before this object looks.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return true;
}

void BigiconSpinImpl::movedByTouch(float speed, float dragged) {
    // A speed of exactly 0 still passes and reaches the reels.
    if (speed > 0) return;
    // A drag at speed -100 moves the outer reels at -70 and the block at -100; the dragged
    // distance is handed on unscaled.
    for (Wheel1* wheel : wheels) wheel->movedByTouch(speed * kOuterSpeedFactor, dragged);
    block->engine->movedByTouch(speed, dragged);
}

void BigiconSpinImpl::runOuterReels(int swipe, float speed) {
    for (Wheel1* wheel : wheels) wheel->runWithSpeed(swipe, speed, drag);
}

void BigiconSpinImpl::beginSpin(int swipe, float speed, float dragged) {
    // Kept in a member because the delayed button start reads it only when its action fires.
    drag = dragged;
    if (swipe) {
        runOuterReels(1, speed * kOuterSpeedFactor);
    } else {
        view->runAction(DelayCallFunc::create(kOuterButtonDelay, [this] { runOuterReels(0, 0); }));
    }
    wheels[0]->tickSound = true;
    block->engine->runWithSpeed(swipe != 0, speed, dragged);
    phase = SpinPhase::speedingUp;
    // Lowered before the request goes out, so a result left over from earlier cannot trigger the
    // stop in update.
    evaluated = false;
    isExcited = false;
    if (MusicPlayer::EffectEnabled) spinsteps::fadeMusic(view, 1.0f, spinsteps::kDuckedVolume, spinsteps::kDuckTime);
    SpinHandler::send([this](int status, void* data) { onNetworkFinished(status, data); }, this);
    stopped = false;
}

void BigiconSpinImpl::onNetworkFinished(int, void*) {
    // Neither argument is used: the result is taken from NetworkData by fitAndClassify, and
    // evaluated is raised last, once the excitement fields match it.
    view->runAction(DelayFrame::create(1, [this] {
        spinsteps::fitAndClassify();
        isExcited = EvaluatorImpl::Instance->isExcited;
        firstExcitedReel = EvaluatorImpl::Instance->firstExcitedReel;
        evaluated = true;
    }));
}

void BigiconSpinImpl::update(float) {
    const SpeedEngine& motion = *block->engine;
    // The three checks follow each other without else, so one frame can carry the phase from
    // speedingUp to stopping when the reply is already classified.
    if (phase == SpinPhase::speedingUp && motion.state == SpeedEngine::ReelMotionState::hold) {
        phase = SpinPhase::waitingResult;
    }
    if (phase == SpinPhase::waitingResult && evaluated) {
        // The same pace on every spin: the block has no promising reels to wait for.
        stopFactor = kStopFactor;
        // The holds are 0, 0.3 and 0.9, so the outer reels are released before the block, whose
        // rest ends the spin.
        wheels[0]->holdOn(0);
        wheels[1]->holdOn(stopFactor);
        block->engine->holdOn(kBlockHold);
        phase = SpinPhase::stopping;
    }
    if (phase == SpinPhase::stopping && motion.idle) onSpinFinished();
}

void BigiconSpinImpl::onSpinFinished() {
    // The state is reset before the controller is told; a spin begun from inside that call would
    // otherwise have its new phase overwritten.
    evaluated = false;
    phase = SpinPhase::idle;
    stopped = true;
    if (MusicPlayer::EffectEnabled) spinsteps::fadeMusic(view, spinsteps::kDuckedVolume, 1.0f, spinsteps::kRestoreTime);
    if (control) control->onSpinFinished();
}
