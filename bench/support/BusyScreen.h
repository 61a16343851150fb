#pragma once

#include <vector>

#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"

// The busy screen the platform's frame step is measured on: 2,000 nodes, 500 running actions and 100
// timers, on a new running scene. Other benchmarks compare their frame steps with this one.
namespace benchscreen {

constexpr int kNodes = 2000;
constexpr int kActions = 500;
constexpr int kTimers = 100;

// Each timer adds to `ticks` when it fires.
inline void buildBusyScreen(long* ticks) {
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

}  // namespace benchscreen
