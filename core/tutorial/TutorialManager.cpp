/*
 * Keeps one shown flag per step, loads the flags when the instance is first made and writes them
 * back each time a step is shown. Showing the Egypt step also builds a spotlight from the
 * position, scale and forced tables, all indexed by step. A forced spotlight is retained here
 * until removeCurrentTutorial ends it, which is how the game closes a layer that ignores touches
 * as a reason to leave.
 */
#include "core/tutorial/TutorialManager.h"

#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "core/tutorial/TutorialEgyptBonus.h"
#include "core/utils/StaticAutoRelease.h"
#include "platform/store/KeyValueStore.h"

TutorialManager* TutorialManager::_sharedInstance = nullptr;
// Only the first entry keeps its literal value; init overwrites the other five from the screen's
// anchors, so they are valid only after getInstance has run.
std::array<engine::Vec2, TutorialManager::kStepCount> TutorialManager::_showPos{
    {{460, 300}, {820, 74}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
const std::array<float, TutorialManager::kStepCount> TutorialManager::_showScale{2.5f, 1.5f, 1.0f, 2.0f, 1.5f, 3.3f};
const std::array<bool, TutorialManager::kStepCount> TutorialManager::_forceShow{false, false, false, false, false, true};

TutorialManager* TutorialManager::getInstance() {
    if (!_sharedInstance) {
        _sharedInstance = new TutorialManager();
        StaticAutoRelease::Regist("TutorialManager", &TutorialManager::destroyInstance);
        _sharedInstance->init();
    }
    return _sharedInstance;
}

TutorialManager::~TutorialManager() {
    if (current_) current_->release();
}

void TutorialManager::init() {
    getDatas();
    using A = ScreenAdapter::detail;
    _showPos[1] = ScreenAdapter::getPosition(820, 74);
    _showPos[2] = A::s_topRight + engine::Vec2(-67, -183);
    _showPos[3] = A::s_right + engine::Vec2(-80, -105);
    _showPos[4] = A::s_bottomRight + engine::Vec2(-124, 71);
    _showPos[5] = A::s_bottom + engine::Vec2(0, 113);
}

void TutorialManager::destroyInstance() {
    if (!_sharedInstance) return;
    _sharedInstance->release();
    _sharedInstance = nullptr;
}

bool TutorialManager::isDone(int step) const { return step >= 0 && step < kStepCount && done[step]; }

void TutorialManager::show(engine::Node* parent, int step, std::function<void()> then) {
    if (!parent || step < 0 || step >= kStepCount || done[step]) return;
    // The step counts as shown from now on, even if the player never finishes it.
    done[step] = true;
    if (step == kEgyptStep) {
        TutorialEgyptBonus* layer = TutorialEgyptBonus::create();
        if (layer) {
            running = true;
            layer->setup(_forceShow[step], _showPos[step], _showScale[step], std::move(then));
            parent->addChild(layer, kZOrder);
            layer->start();
            if (_forceShow[step]) {
                // This extra reference keeps current_ valid even if the parent drops the layer
                // first; a spotlight held earlier is let go before it is replaced.
                layer->retain();
                if (current_) current_->release();
                current_ = layer;
            }
        } else {
            logx::error("tutorial step %d: its spotlight could not be made", step);
        }
    }
    saveDatas();
    logx::info("tutorial step %d shown", step);
}

void TutorialManager::removeCurrentTutorial() {
    running = false;
    TutorialLayer* layer = current_;
    // Cleared before remove, since the done callback may show another step or call this method
    // again. The local pointer still carries the reference, given up only after remove has
    // returned.
    current_ = nullptr;
    if (!layer) return;
    layer->remove();
    layer->release();
}

void TutorialManager::getDatas() {
    done.fill(false);
    auto* store = engine::KeyValueStore::getInstance();
    const std::string text = store->getStringForKey(kStoreKey, "");
    if (text.empty()) {
        // An account that has already played has seen the world-map and machine steps.
        if (UserData::experience > 0) done[kWorldStep] = done[kMachineStep] = true;
        return;
    }
    // For example, "100001" marks steps 0 and 5 as done. A shorter text leaves the remaining steps
    // false, and extra characters are ignored.
    for (size_t i = 0; i < text.size() && i < done.size(); ++i) done[i] = text[i] == '1';
}

void TutorialManager::saveDatas() const {
    std::string text;
    for (bool shown : done) text += shown ? '1' : '0';
    auto* store = engine::KeyValueStore::getInstance();
    store->setStringForKey(kStoreKey, text);
    store->flush();
}
