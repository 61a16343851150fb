#include "lobby/LumenvaleControl.h"

#include "core/data/LocalData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/log/logx.h"
#include "lobby/LumenValeLoading.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/base/Create.h"

LumenvaleControl* LumenvaleControl::create() {
    return engine::made(new LumenvaleControl());
}

LumenvaleControl::~LumenvaleControl() { LumenValeLoading::purge(listing_); }

bool LumenvaleControl::init() {
    if (!Node::init()) return false;
    setName("LumenvaleControl");
    listing_ = LumenValeLoading::s_listing;
    worldId_ = LocalData::getInstance().lastWorldId;
    if (worldId_ != 10000 && worldId_ != 10001) {
        logx::warn("no world view for world %d", worldId_);
        return true;
    }
    // The world views (LumenvaleView for 10000, LumenValeRided for 10001) become the only child here
    // once the lobby's content is built.
    logx::info("world map %d shown", worldId_);
    return true;
}

void LumenvaleControl::onEnter() {
    Node::onEnter();
    // Until the lobby's HUD takes them over, the generic dialogs open on the lobby root, never on
    // the scene that went away.
    GeneralDialogManager::setParent(this);
    GeneralDialogManager::updateDialog();
}

void LumenvaleControl::run() {
    auto* scene = engine::Scene::create();
    scene->addChild(this);
    engine::Director::getInstance()->replaceScene(scene);
}
