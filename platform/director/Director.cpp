/*
 * Requests for a scene change only edit the stack and record a pending scene; mainLoop carries out
 * the switch later, with the exit and enter calls. The running scene has a reference of its own,
 * so it outlives its removal from the stack until that switch. Ending is deferred in the same way:
 * the next step purges everything and later steps do nothing. A reset shares that purge and then
 * restores the starting values.
 */
#include "platform/director/Director.h"

#include <climits>

#include "platform/actions/ActionManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/textures/TextureCache.h"

namespace engine {

namespace {
// The action manager runs after every other per-frame update.
constexpr int kActionPriority = INT_MAX;

// A null scene counts as no transition, which covers the first switch, when nothing is running
// yet.
bool isTransition(const Scene* scene) { return dynamic_cast<const TransitionScene*>(scene) != nullptr; }
}  // namespace

Director* Director::getInstance() {
    // Never destroyed, so nodes released at process exit still find it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    scheduler_->scheduleUpdate(actionManager_.get(), kActionPriority, false);
}

void Director::reset() {
    // Whoever resets the engine runs its frames from now on (tests make engines on their own threads).
    Ref::recordEngineThread();
    purge();
    view_ = nullptr;
    animationInterval_ = 1.0 / 60;
    animating_ = true;
    paused_ = false;
    endRequested_ = false;
    ended_ = false;
    totalTime_ = 0;
    totalFrames_ = 0;
    deltaTime_ = 0;
    scheduler_->setTimeScale(1.0f);
    // The purge unscheduled the action manager along with everything else; without this line no
    // action would advance after a reset.
    scheduler_->scheduleUpdate(actionManager_.get(), kActionPriority, false);
    eventDispatcher_->setEnabled(true);
    eventDispatcher_->setInputEnabled(true);
}

void Director::purge() {
    // Touches are cancelled while the listeners are still registered and the scene is still
    // entered, so both can react to the cancel.
    if (view_) view_->cancelAllTouches();
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
    for (auto& scene : stack_) scene->cleanup();
    stack_.clear();
    AutoreleasePool::getInstance()->clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->removeAllFunctionsToBePerformed();
    eventDispatcher_->removeAllEventListeners();
    // Drained a second time for objects that the removals above may have put into the pool.
    AutoreleasePool::getInstance()->clear();
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(960, 640); }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::setAnimationInterval(double seconds) {
    // Zero and negative values are ignored, leaving the previous interval in force.
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || !stack_.empty()) {
        SystemLog::write(SystemLog::Priority::Warn, "engine", "runWithScene with a scene running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == next_) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    if (next_ && next_ != running_.get()) {
        // A scene asked for earlier that never got to run.
        if (next_->isRunning()) next_->onExit();
        // The stack's top slot still holds this scene, so its cleanup has to come before the
        // assignment below drops that reference.
        next_->cleanup();
    }
    sendCleanupToScene_ = true;
    stack_.back() = scene;
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    reenterRunning_ = false;
    // The covered scene stays on the stack to be entered again later, so it must exit without
    // cleanup.
    sendCleanupToScene_ = false;
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene() {
    popScene({});
}

void Director::popScene(const std::function<Scene*(Scene*)>& makeTransition) {
    if (stack_.empty()) return;
    // Compared before the pop, since the slot is gone afterwards.
    const bool poppedRan = stack_.back().get() == running_.get();
    stack_.pop_back();
    if (stack_.empty()) {
        // If the popped scene was running, running_ still holds it until the purge at the next
        // step sends its exit calls.
        end();
        return;
    }
    Scene* below = stack_.back().get();
    // With A running and B pushed in the same frame, the stack A, B shrinks to A. B never ran and
    // A is still running, so A is only marked for re-entry; without the mark the switch would see
    // the same scene and do nothing.
    if (!poppedRan && below == running_.get()) {
        sendCleanupToScene_ = false;
        reenterRunning_ = true;
        next_ = below;
        return;
    }
    sendCleanupToScene_ = true;
    // The stack still holds the scene below while the function runs. Its result then takes over
    // that slot, and a null result falls back to a plain change.
    Scene* shown = makeTransition ? makeTransition(below) : below;
    if (!shown) shown = below;
    stack_.back() = shown;
    next_ = shown;
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        Scene* scene = stack_.back().get();
        // For a stack A, B, C with C running, B is cleaned up here and C later in the switch,
        // after its exit calls. A becomes the pending scene.
        if (scene != running_.get()) scene->cleanup();
        stack_.pop_back();
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back().get();
}

void Director::applyNextScene() {
    Scene* next = next_;
    // Cleared before the callbacks below, so a scene change requested from onEnter or onExit
    // survives for the next step.
    next_ = nullptr;
    if (next && next == running_.get() && reenterRunning_) {
        reenterRunning_ = false;
        next->onExitTransitionDidStart();
        next->onExit();
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    reenterRunning_ = false;
    if (!next || next == running_.get()) return;
    const bool leavingTransition = isTransition(running_.get());
    const bool enteringTransition = isTransition(next);
    RefPtr<Scene> old = running_;
    // An incoming transition finds the old scene still entered: it gets no exit or cleanup here,
    // whatever the cleanup flag says.
    if (!enteringTransition && old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    running_ = next;
    // Dropped before the new scene is entered, so the old one can be freed first unless something
    // else holds it.
    old = nullptr;
    // A transition that ends has entered the new scene already.
    if (!leavingTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop() { mainLoop(static_cast<float>(animationInterval_)); }

void Director::mainLoop(float dt) {
    if (ended_) return;
    if (!Ref::engineThreadRecorded()) Ref::recordEngineThread();
    // A request made in the middle of a frame lets that frame finish; the purge happens here at
    // the start of the following step, even when the animation is stopped.
    if (endRequested_) {
        purge();
        ended_ = true;
        if (view_) view_->end();
        return;
    }
    if (!animating_) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;
    actionManager_->beginFrame();
    scheduler_->runFunctionsFromOtherThreads();
    if (!paused_) scheduler_->update(dt);
    if (next_) applyNextScene();
    AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
