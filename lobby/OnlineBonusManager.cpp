/*
 * Keeps the online bonus state in one lazily created instance: a set of flags plus the parent node
 * and z order for the bird. reset returns all of it to the initial values.
 */
#include "lobby/OnlineBonusManager.h"

#include "core/utils/StaticAutoRelease.h"

OnlineBonusManager* OnlineBonusManager::_sharedInstance = nullptr;

OnlineBonusManager* OnlineBonusManager::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new OnlineBonusManager();
        _sharedInstance->init();
        StaticAutoRelease::Regist("OnlineBonusManager", [] {
            // Clearing the pointer after the release lets the next getInstance build a fresh
            // instance.
            if (_sharedInstance != nullptr) _sharedInstance->release();
            _sharedInstance = nullptr;
        });
    }
    return _sharedInstance;
}

bool OnlineBonusManager::init() { return true; }

void OnlineBonusManager::reset() {
    due_ = false;
    asking_ = false;
    giftReady_ = false;
    showPending_ = false;
    birdShowing_ = false;
    sceneReady_ = false;
    resetParentAndzOrder();
}

void OnlineBonusManager::checkNeedShow() {
    // The interval, the draw and the "onlinebonus" ask come with the bird itself.
}

void OnlineBonusManager::setParentAndzOrder(engine::Node* parent, int zOrder) {
    // Stored without a retain, so resetParentAndzOrder has to be called before the node is
    // destroyed.
    parent_ = parent;
    zOrder_ = zOrder;
}

void OnlineBonusManager::resetParentAndzOrder() {
    birdShowing_ = false;
    parent_ = nullptr;
    zOrder_ = 0;
}
