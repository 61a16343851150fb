/*
 * Holds the parts of a machine scene and the steps its controllers share around a spin. Each
 * controller passes in its own idle flag, which resumeAfterShow and cancelAutoSpin switch together
 * with the buttons.
 */
#include "machine/control/GameBaseControl.h"

#include "core/data/UserData.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/loading/GameBaseLoading.h"
#include "machine/view/GameBaseView.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"

GameBaseControl* GameBaseControl::_s_instance = nullptr;

GameBaseControl::GameBaseControl() { _s_instance = this; }

GameBaseControl::~GameBaseControl() {
    if (spin) spin->release();
    // A newer machine may already have taken the pointer, which then must stay.
    if (_s_instance == this) _s_instance = nullptr;
    GameBaseLoading::Purge();
}

void GameBaseControl::setSpin(GameBaseSpin* spinObject) {
    // Retaining first keeps the object alive when the same one is set again.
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

void GameBaseControl::setButtonsEnabled(bool enabled) {
    if (view) view->setButtonEnabled(enabled);
}

bool GameBaseControl::goldCoversBet() {
    if (UserData::gold >= UserData::totalBet) return true;
    TopPanel::getInstance()->showNotNotEnoughMoney();
    return false;
}

bool GameBaseControl::resumeAfterShow(bool& idle) {
    setButtonsEnabled(true);
    if (view) view->hideParticle();
    particleShown = false;
    idle = true;
    if (!view || !view->autoSpin) return false;
    setButtonsEnabled(false);
    idle = false;
    // The timer holds a reference to the caller's flag, so the flag must live as long as the
    // controller, as a member does.
    scheduleOnce(
        [this, &idle](float) {
            setButtonsEnabled(true);
            idle = true;
            if (view) view->autoSpinStart();
        },
        kAutoSpinDelay, kAutoSpinKey);
    return true;
}

void GameBaseControl::cancelAutoSpin(bool& idle) {
    // Without a waiting auto spin nothing changes; otherwise a spin in progress would be marked
    // idle and its buttons unlocked.
    if (!isScheduled(kAutoSpinKey)) return;
    unschedule(kAutoSpinKey);
    idle = true;
    setButtonsEnabled(true);
}
