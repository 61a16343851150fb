#pragma once

#include "machine/control/GameBaseControl.h"
#include "platform/base/Geometry.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The controller of every reel venue: drag-to-spin on the reel area, the bet charge and experience,
// auto spin, the idle music fade and the return from a bonus game left open at entry.
class AbstractControl : public GameBaseControl {
public:
    // The pause between a presentation's end and the next auto spin, and the idle music fade.
    static constexpr float kMusicFadeDelay = 4.0f;
    static constexpr float kMusicFadeTime = 2.5f;
    // A drag whose largest excursion reaches this makes a swipe; the filtered speed is held to the limit.
    static constexpr float kSwipeDrag = 5.0f;
    static constexpr float kDragSpeedLimit = 125.0f;
    static constexpr float kEntryDelay = 0.001f;

    AbstractControl() = default;
    ~AbstractControl() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual bool checkGoldEnough();
    virtual void firstEnterCheck();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    void onSpinStart(int touch, float drag) override;
    void onSpinFinished() override;
    void onShowFinished() override;
    void onEnded() override {}
    void stopAutoSpin() override;

    int swipeState = 0;
    engine::Rect touchRect;
    float frameDrag = 0;
    float lastFrameDrag = 0;
    float dragVelocity = 0;
    float dragTotal = 0;
    float dragMax = 0;
    bool idle = true;
    bool firstEnterPending = true;
    bool freeSpinStart = false;
    bool bonusAtEntry = false;
    int touchId = -1;
    bool listenerActive = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained

private:
    void registerListener();
    void unregisterListener();
};
