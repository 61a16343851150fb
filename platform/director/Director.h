#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

// The engine's heart: the scene stack, the GL view, the virtual clock and the frame step.
//
// One frame step (`mainLoop`), in this order: the functions other threads queued for the engine
// thread, the scheduler (timers, per-frame updates, then the running actions), the pending scene
// change, then the autorelease pool is drained. Time is virtual: each step advances the clock by its
// delta (the animation interval unless given). While the animation is stopped a step only drains the
// pool and the clock stands still.
//
// The thread that resets the director (or runs its first frame) is the engine thread: engine objects
// are released there only (Ref::recordEngineThread).
//
// Scene changes asked for during a frame take effect in the scene-change phase of the next step (or of
// the current one, when asked for before that phase).
class Director {
public:
    static Director* getInstance();

    // Back to a fresh engine: no scenes, view, timers, actions, listeners or queued functions, the pool
    // drained, the clock at 0 and the animation running at 1/60 s. Tests call it in set-up.
    void reset();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const;

    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(GLView* view);
    // The design resolution (960 x 640 until a view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // A paused director still runs queued functions and scene changes, but no timers or actions.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Pops the running scene and shows the one below through a transition that the function makes from
    // it (a fade, say); with no scene below the director ends. A scene pushed and popped before it ran
    // shows nothing: no transition runs, and the running scene below is left and entered again at the
    // next frame step, as after any pop (its owners resume on that).
    void popScene(const std::function<Scene*(Scene* below)>& makeTransition);
    template <typename Transition>
    void popSceneWithTransition(float duration) {
        popScene([duration](Scene* below) -> Scene* { return Transition::create(duration, below); });
    }
    void popToRootScene();
    Scene* getRunningScene() const { return running_.get(); }
    std::size_t getSceneCount() const { return stack_.size(); }
    // Whether the scene being left gets `cleanup` (true for replace and pop, false for push).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // Ends the engine at the next frame step: every scene exits and is cleaned up.
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }

    // One frame step with the animation interval as delta, or with the given delta.
    void mainLoop();
    void mainLoop(float dt);

    double getTotalTime() const { return totalTime_; }
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

private:
    Director();
    void applyNextScene();
    void purge();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    RefPtr<GLView> view_;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    Scene* next_ = nullptr;  // held by the stack
    bool sendCleanupToScene_ = false;
    bool reenterRunning_ = false;  // the running scene is next_ again after a push and pop in one frame

    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    double totalTime_ = 0;
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0;
};

}  // namespace engine
