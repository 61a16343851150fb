#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/audio/MusicPlayer.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"
#include "machine/reel/ItemImpl.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "tests/machine/support/ReelView.h"

// A machine whose reels spin at full speed, waiting for a reply that never comes, on a fresh engine:
// every frame moves every reel, passes a cell now and then and lets the spin object look at them.
// The frame benchmarks of the reels time it.
namespace benchmachine {

// The mean time of one call of `step` over the benchmark's iterations; over repetitions the least,
// which a busy machine disturbs least.
template <class Step>
void measure(benchmark::State& state, Step step, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    seconds = seconds > 0 ? std::min(seconds, mean) : mean;
}

// The symbol pictures at every size, as a venue's sprite sheets give them: the reels change
// between them as they run, finding each in the cache as on a device.
inline void addSymbolPictures() {
    engine::Texture2D* sheet = engine::Texture2D::create("bench-symbols.png", 256, 256, engine::PixelFormat::RGBA8888);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int symbol = 0; symbol < 16; ++symbol) {
        for (int size = 1; size <= 3; ++size) {
            const float side = 64.0f * static_cast<float>(size);
            cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, side, side)),
                                  ItemImpl::pictureName(symbol, size));
        }
    }
}

// The machine of `venue` with the spin object `makeSpin` makes, on the running scene of a fresh
// engine with the venue's sounds and symbol pictures; a button spin has run for a second. Null, and
// the benchmark skipped, when the spin object cannot be made.
template <class Spin>
Spin* startSpinningMachine(benchmark::State& state, int venue, Spin* (*makeSpin)(GameBaseControl*)) {
    engine::SystemLog::setCapturing(true);
    engine::testing::resetEngine();
    addSymbolPictures();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    SceneType::setCurrentIndex(venue);
    MusicPlayer::getInstance()->preloadEffect(SceneType::_currentPtr->sourceTable->sounds);

    auto* control = engine::made(new GameBaseControl());
    auto* view = lvtest::ReelView::create(control);
    control->view = view;
    control->addChild(view);
    scene->addChild(control);
    Spin* spin = makeSpin(control);
    if (!spin) {
        state.SkipWithError("no spin object");
        return nullptr;
    }
    control->setSpin(spin);
    spin->beginSpin(0, 0, 0);
    engine::testing::stepFrames(60);
    return spin;
}

// Nothing serves the spin; cancelling it lets the spin object go with the engine.
inline void stopSpinningMachine() {
    NetworkHelper::Impl->cancel_all();
    engine::testing::resetEngine();
    MusicPlayer::destroyInstance();
    engine::SystemLog::takeCaptured();
}

}  // namespace benchmachine
