// One engine frame step over a busy screen: 2,000 nodes, 500 running actions and 100 timers.
// Target: at most 0.2 ms per frame step in a release build.

#include <benchmark/benchmark.h>

#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"

namespace {

constexpr int kNodes = 2000;
constexpr int kActions = 500;
constexpr int kTimers = 100;

void buildScreen(long* ticks) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // Twenty panels of a hundred children each, minus the panels themselves.
    std::vector<engine::Node*> nodes;
    for (int panel = 0; panel < 20; ++panel) {
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent, panel % 3);
        nodes.push_back(parent);
        for (int i = 0; i < kNodes / 20 - 1; ++i) {
            engine::Node* child = engine::Node::create();
            child->setPosition(engine::Vec2(static_cast<float>(i * 9), static_cast<float>(panel * 30)));
            parent->addChild(child, i % 5);
            nodes.push_back(child);
        }
    }
    for (int i = 0; i < kActions; ++i) {
        engine::Node* node = nodes[static_cast<std::size_t>(i * 3)];
        auto* move = engine::MoveBy::create(0.5f + static_cast<float>(i % 7) * 0.1f, engine::Vec2(20, 5));
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(move, move->reverse(), nullptr)));
    }
    for (int i = 0; i < kTimers; ++i) {
        nodes[static_cast<std::size_t>(i * 7 + 1)]->schedule([ticks](float) { ++*ticks; }, 0.1f, "tick");
    }
    engine::testing::stepFrames(1);
}

void BM_FrameStep(benchmark::State& state) {
    engine::SystemLog::setCapturing(true);
    engine::testing::resetEngine();
    long ticks = 0;
    buildScreen(&ticks);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop();
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    engine::testing::resetEngine();
    engine::SystemLog::takeCaptured();
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
