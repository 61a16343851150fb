#pragma once

#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"

#include <chrono>
#include <functional>

// The engine thread as the request road's tests see it: the test thread steps frames, and each frame
// first runs what the workers handed over.
namespace nettest {

inline void startEngine() {
    engine::testing::resetEngine();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::testing::stepFrames(1);
}

inline void stopEngine() { engine::testing::resetEngine(); }

inline engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

inline void stepEngine() { engine::testing::stepFrames(1); }

// A bounded poll on the road's answer; the real-time limit only guards against a hang.
inline bool stepUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) {
    return engine::testing::stepUntil(condition, limit);
}

}  // namespace nettest
