#pragma once

#include <gtest/gtest.h>

#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"

namespace lvtest {

// A fresh engine with a 960 x 640 window and one running scene, stepped one frame so it is on stage.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        engine::testing::stepFrames(1);
    }
    void TearDown() override { engine::testing::resetEngine(); }

    engine::Scene* scene = nullptr;
};

}  // namespace lvtest
