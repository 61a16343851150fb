#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Scene.h"

namespace engine {

class LayerColor;

// A scene that shows the way from the running scene (out) to a new one (in) over a duration. When it
// starts the out scene hears onExitTransitionDidStart and the in scene onEnter; when it ends the out
// scene hears onExit (and cleanup, unless it was pushed over) and the in scene
// onEnterTransitionDidFinish, and the in scene takes the transition's place. Touches and keys are held
// back while it runs.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visitInDrawOrder(const std::function<void(Node*)>& fn) override;
    std::string getDescription() const override { return "Transition"; }

protected:
    TransitionScene() = default;
    // Hands over to the in scene; the subclass's animation calls it at its end.
    void finish();

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0;
    bool cleanupOutScene_ = true;
};

// Fades to a colour over the first half of the duration, then from it to the in scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    std::string getDescription() const override { return "TransitionFade"; }

protected:
    TransitionFade() = default;

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* curtain_ = nullptr;  // child
};

}  // namespace engine
