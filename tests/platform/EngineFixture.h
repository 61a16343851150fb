/*
 * Gives engine tests a common start and end, and a node that records its life cycle. The fixture
 * resets the engine before and after each test, so no state passes from one test to the next. Each
 * test begins one frame in, with an empty scene on stage.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/director/Director.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"

namespace lvtest {

// A fresh engine with a running scene for every test; the log is captured so failures stay quiet.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched on before the reset, so that messages from the reset are captured as well.
        engine::SystemLog::setCapturing(true);
        engine::testing::resetEngine();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::stepFrames(1);
    }
    void TearDown() override {
        engine::testing::resetEngine();
        // Comes after the reset, so messages logged while the engine is taken down are dropped
        // too.
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
    }

    // Not owned here: the director keeps the scene alive while it runs.
    engine::Scene* scene = nullptr;
};

// A node that writes its life-cycle calls into a shared journal, as "name:call".
class JournalNode : public engine::Node {
public:
    // The journal may be null, in which case nothing is written. Otherwise it must outlive the
    // node, whose destructor writes to it.
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* node = new JournalNode();
        node->setName(name);
        node->journal_ = journal;
        node->autorelease();
        return node;
    }
    ~JournalNode() override { note("destroyed"); }
    void onEnter() override {
        engine::Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        engine::Node::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        engine::Node::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        engine::Node::onExit();
        note("exit");
    }
    void cleanup() override {
        engine::Node::cleanup();
        note("cleanup");
    }
    void tick(float) { note("tick"); }

private:
    void note(const std::string& call) {
        if (journal_) journal_->push_back(getName() + ":" + call);
    }
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace lvtest
