#include "core/tutorial/TutorialManager.h"

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/store/KeyValueStore.h"

TutorialManager* TutorialManager::_sharedInstance = nullptr;

TutorialManager* TutorialManager::getInstance() {
    if (!_sharedInstance) {
        _sharedInstance = new TutorialManager();
        StaticAutoRelease::Regist("TutorialManager", &TutorialManager::destroyInstance);
        _sharedInstance->getDatas();
    }
    return _sharedInstance;
}

void TutorialManager::destroyInstance() {
    if (!_sharedInstance) return;
    _sharedInstance->release();
    _sharedInstance = nullptr;
}

bool TutorialManager::isDone(int step) const { return step >= 0 && step < kStepCount && done[step]; }

void TutorialManager::show(engine::Node* parent, int step, std::function<void()>) {
    if (!parent || step < 0 || step >= kStepCount || done[step]) return;
    // The step counts as shown from now on, even if the player never finishes it.
    done[step] = true;
    saveDatas();
    logx::info("tutorial step %d shown", step);
}

void TutorialManager::removeCurrentTutorial() { running = false; }

void TutorialManager::getDatas() {
    done.fill(false);
    auto* store = engine::KeyValueStore::getInstance();
    const std::string text = store->getStringForKey(kStoreKey, "");
    if (text.empty()) {
        // An account that has already played has seen the world-map and machine steps.
        if (UserData::experience > 0) done[kWorldStep] = done[kMachineStep] = true;
        return;
    }
    for (size_t i = 0; i < text.size() && i < done.size(); ++i) done[i] = text[i] == '1';
}

void TutorialManager::saveDatas() const {
    std::string text;
    for (bool shown : done) text += shown ? '1' : '0';
    auto* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(kStoreKey, text);
    store->flush();
}
