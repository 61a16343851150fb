/*
 * Keeps one shared node with the coin and diamond flights, which scenes attach and detach in turn.
 * Its init also installs the hooks through which GeneralDialogManager starts reward flights. Those
 * hooks look up the shared instance at each call, so they do nothing between destroyInstance and
 * the next getInstance.
 */
#include "core/fly/AllFlyingManager.h"

#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingGold.h"
#include "core/log/logx.h"
#include "core/utils/StaticAutoRelease.h"

AllFlyingManager* AllFlyingManager::_sharedInstance = nullptr;

namespace {
constexpr int kCollected = 10;
}

AllFlyingManager::AllFlyingManager() { StaticAutoRelease::Regist("AllFlyingManager", &AllFlyingManager::destroyInstance); }

AllFlyingManager* AllFlyingManager::getInstance() {
    if (_sharedInstance) return _sharedInstance;
    auto* manager = new AllFlyingManager();
    if (!manager->init()) {
        logx::error("the fly layer could not be built");
        manager->release();
        return nullptr;
    }
    _sharedInstance = manager;
    return _sharedInstance;
}

void AllFlyingManager::destroyInstance() {
    AllFlyingManager* manager = _sharedInstance;
    if (!manager) return;
    // Cleared first, so the hooks can no longer reach this node while it is taken apart.
    _sharedInstance = nullptr;
    manager->resetParentAndzOrder();
    // Flights still in the air would land on the released layer.
    manager->cleanup();
    manager->release();
}

AllFlyingManager::~AllFlyingManager() {
    if (gold) gold->release();
    if (diamond) diamond->release();
}

bool AllFlyingManager::init() {
    if (!Node::init()) return false;
    gold = FlyingGold::create();
    diamond = FlyingDiamond::create();
    if (!gold || !diamond) {
        // Neither child is retained yet. Left set, they would be released by the destructor
        // without a matching retain.
        gold = nullptr;
        diamond = nullptr;
        return false;
    }
    gold->retain();
    diamond->retain();
    addChild(gold);
    addChild(diamond);
    // The award and success dialogs fly their rewards through whichever layer is current.
    GeneralDialogManager::collectingGold = [](const engine::Vec2& from) {
        if (_sharedInstance) _sharedInstance->gold->collectingGold(kCollected, true, from);
    };
    GeneralDialogManager::collectingDiamond = [](const engine::Vec2& from) {
        if (_sharedInstance) _sharedInstance->diamond->collectingDiamond(kCollected, true, from);
    };
    return true;
}

void AllFlyingManager::setParentAndzOrder(engine::Node* parent, int zOrder) {
    resetParentAndzOrder();
    if (parent) parent->addChild(this, zOrder);
}

void AllFlyingManager::resetParentAndzOrder() {
    // Passing false keeps running actions and schedules for the next parent.
    if (getParent()) removeFromParentAndCleanup(false);
}
