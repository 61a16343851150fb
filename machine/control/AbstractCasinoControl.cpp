/*
 * Runs a spin that is started without touches on the table. A start charges the bet, locks the
 * buttons and hands over to the spin object; the finish settles the experience buff and leaves the
 * presentation to update, which waits for the view's cardShowPending.
 */
#include "machine/control/AbstractCasinoControl.h"

#include "core/data/UserData.h"
#include "core/topbar/TopPanel.h"
#include "machine/control/ExperienceGain.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"

namespace {
}

bool AbstractCasinoControl::init() { return Node::init(); }

void AbstractCasinoControl::onEnter() { GameBaseControl::onEnter(); }

void AbstractCasinoControl::onExit() { GameBaseControl::onExit(); }

bool AbstractCasinoControl::checkGoldEnough() { return goldCoversBet(); }

void AbstractCasinoControl::onSpinStart(int, float) {
    if (show) show->stopShow();
    // Busy until the presentation has finished.
    idle = false;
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
    // Cleared before the show begins, so one request starts one presentation instead of restarting
    // it each frame.
    view->cardShowPending = false;
    if (show) show->beginShow();
}

void AbstractCasinoControl::onShowFinished() {
    // With auto spin on, the next spin is already scheduled; otherwise the player is told now if
    // the gold no longer covers the bet.
    if (!resumeAfterShow(idle)) checkGoldEnough();
}

void AbstractCasinoControl::stopAutoSpin() { cancelAutoSpin(idle); }
