#include "machine/control/AbstractCasinoControl.h"

#include "core/data/UserData.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/ExperienceGain.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"

namespace {
constexpr const char* kAutoSpinKey = "spin";
}

bool AbstractCasinoControl::init() { return Node::init(); }

void AbstractCasinoControl::onEnter() { GameBaseControl::onEnter(); }

void AbstractCasinoControl::onExit() { GameBaseControl::onExit(); }

void AbstractCasinoControl::setButtonsEnabled(bool enabled) {
    if (view) view->setButtonEnabled(enabled);
}

bool AbstractCasinoControl::checkGoldEnough() {
    if (UserData::gold >= UserData::totalBet) return true;
    TopPanel::getInstance()->showNotNotEnoughMoney();
    return false;
}

void AbstractCasinoControl::onSpinStart(int, float) {
    if (show) show->stopShow();
    UserData::totalWin = 0;
    UserData::bonusWin = 0;
    chargeBet();
    UserData::experience += spinExperienceGain();
    TopPanel::getInstance()->updateExp(-1);
    setButtonsEnabled(false);
    if (view) view->onSpinStart();
    if (spin) spin->beginSpin(0, 0, 0);
}

void AbstractCasinoControl::onSpinFinished() {
    if (const auto& reply = NetworkData::spinResponse) applyExpBuffChange(reply->expBuff);
}

void AbstractCasinoControl::update(float) {
    if (!view || !view->cardShowPending) return;
    view->cardShowPending = false;
    if (show) show->beginShow();
}

void AbstractCasinoControl::onShowFinished() {
    setButtonsEnabled(true);
    if (view) view->hideParticle();
    particleShown = false;
    idle = true;
    if (view && view->autoSpin) {
        setButtonsEnabled(false);
        idle = false;
        scheduleOnce(
            [this](float) {
                setButtonsEnabled(true);
                idle = true;
                if (view) view->autoSpinStart();
            },
            kAutoSpinDelay, kAutoSpinKey);
    } else {
        checkGoldEnough();
    }
}

void AbstractCasinoControl::stopAutoSpin() {
    if (!isScheduled(kAutoSpinKey)) return;
    unschedule(kAutoSpinKey);
    idle = true;
    setButtonsEnabled(true);
}
