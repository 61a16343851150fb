#include "machine/control/GameBaseControl.h"

#include "core/dialog/generic/GeneralDialogManager.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/loading/GameBaseLoading.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"

GameBaseControl* GameBaseControl::_s_instance = nullptr;

GameBaseControl::GameBaseControl() { _s_instance = this; }

GameBaseControl::~GameBaseControl() {
    if (spin) spin->release();
    if (_s_instance == this) _s_instance = nullptr;
    GameBaseLoading::Purge();
}

void GameBaseControl::setSpin(GameBaseSpin* spinObject) {
    if (spinObject) spinObject->retain();
    if (spin) spin->release();
    spin = spinObject;
}

void GameBaseControl::run() {
    auto* scene = engine::Scene::create();
    scene->addChild(this);
    engine::Director::getInstance()->replaceScene(scene);
}

void GameBaseControl::onEnter() {
    Node::onEnter();
    GeneralDialogManager::setParent(this);
    GeneralDialogManager::updateDialog();
}
