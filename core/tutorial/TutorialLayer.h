#pragma once

#include <functional>

#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

// A tutorial step's spotlight: the screen dimmed but for a round hole over its target, with a hand
// pointing at it. Until the hole has closed around the target every touch is swallowed; then a touch
// on the spot reaches the game below and any other is swallowed, and an unforced layer goes at the
// first touch. A forced one stays until the game removes it. Engine thread only.
class TutorialLayer : public engine::Layer {
public:
    static constexpr float kOpenTime = 0.5f;    // each half of the hole's opening move
    static constexpr float kWideScale = 40.0f;  // the hole over the whole screen
    static constexpr float kGestureFrameTime = 0.25f;
    static constexpr int kDimOpacity = 170;

    static TutorialLayer* create();
    ~TutorialLayer() override;
    bool init() override;
    void onExit() override;

    void setup(bool forced, const engine::Vec2& position, float scale, std::function<void()> done);
    // The hole opens wide, moves to the target and closes around it; the layer then judges touches.
    virtual void start();
    // Ends the step: the done callback, then the layer leaves its parent.
    void remove();

    bool isActive() const { return active_; }
    bool isForced() const { return forced_; }
    engine::Sprite* getSpot() const { return spot_; }
    engine::Sprite* getGesture() const { return gesture_; }

protected:
    TutorialLayer() = default;
    // What shows once the hole has closed; the hand cycles its two frames by default.
    virtual void onOpened();
    void activate() { active_ = true; }

    engine::Vec2 position_;
    float spotScale_ = 1.0f;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void unlisten();

    bool active_ = false;
    bool forced_ = false;
    bool removed_ = false;
    engine::Sprite* spot_ = nullptr;     // retained
    engine::Sprite* gesture_ = nullptr;  // retained
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    std::function<void()> done_;
};
