/*
 * Runs a change of scene as a scene of its own that holds the old and the new one.
 * initWithDuration takes a reference to each, which the destructor gives back, and onEnter holds
 * input back until onExit. A subclass starts its animation in onEnter and ends it with finish,
 * which hands the new scene to the director. TransitionFade does so with a coloured layer whose
 * sequence swaps the two scenes at half time.
 */
#include "platform/scene/TransitionScene.h"

#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/LayerColor.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = duration;
    inScene_ = scene;
    inScene_->retain();
    outScene_ = Director::getInstance()->getRunningScene();
    if (!outScene_) outScene_ = Scene::create();
    outScene_->retain();
    // Both pointers are retained by now, so the destructor's two releases balance even when they
    // name the same scene.
    if (outScene_ == inScene_) {
        SystemLog::write(SystemLog::Priority::Error, "engine", "a transition needs two different scenes");
        return false;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setInputEnabled(false);
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setInputEnabled(true);
    outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutScene_) outScene_->cleanup();
}

void TransitionScene::finish() {
    Director* director = Director::getInstance();
    // A pushed-over scene stays as it is, to be shown again when the new one pops.
    cleanupOutScene_ = director->isSendCleanupToScene();
    inScene_->setVisible(true);
    outScene_->setVisible(true);
    director->replaceScene(inScene_);
}

void TransitionScene::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    // The out scene goes first, then the in scene, then this scene's own children, so the curtain
    // comes last, over both.
    outScene_->visitInDrawOrder(fn);
    inScene_->visitInDrawOrder(fn);
    Scene::visitInDrawOrder(fn);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->color_ = color;
    t->autorelease();
    return t;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    inScene_->setVisible(false);
    curtain_ = LayerColor::create(Color4B(color_, 0));
    addChild(curtain_, 1);
    // A duration of 2 gives 1 second of fading in, the swap behind the full curtain, and 1 second
    // of fading out before finish.
    auto* swap = CallFunc::create([this] {
        outScene_->setVisible(false);
        inScene_->setVisible(true);
    });
    curtain_->runAction(Sequence::create(FadeIn::create(duration_ / 2), swap, FadeOut::create(duration_ / 2),
                                         CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
