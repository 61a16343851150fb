/*
 * Sends the spin request and, when the reply comes, fits the cached result and then unlocks the
 * cards on the screen. Nothing is polled here: the reply callback is the only step after
 * beginSpin.
 */
#include "machine/spin/CasinoSpinImpl.h"

#include "core/log/logx.h"
#include "machine/control/GameBaseControl.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "net/handlers/SpinHandler.h"
#include "platform/base/Create.h"

CasinoSpinImpl* CasinoSpinImpl::create(GameBaseControl* control) {
    return engine::made(new CasinoSpinImpl(), [control](CasinoSpinImpl* s) { return s->initWithControl(control); });
}

bool CasinoSpinImpl::initWithControl(GameBaseControl* owner) {
    if (!owner || !owner->view) {
        logx::error("a spin object needs a machine with its screen");
        return false;
    }
    control = owner;
    view = owner->view;
    return true;
}

void CasinoSpinImpl::beginSpin(int, float, float) { beginSpin(); }

void CasinoSpinImpl::beginSpin() {
    // Lowered before sending, so the callback's true is never overwritten by this line.
    replyArrived = false;
    SpinHandler::send([this](int status, void* data) { onNetworkFinished(status, data); }, this);
}

void CasinoSpinImpl::onNetworkFinished(int, void*) {
    replyArrived = true;
    // The cards show every reel's rows; a short or foreign reply is fitted before they are dealt.
    if (const auto reply = NetworkData::spinResponse) SpinReplyCheck::fit(*reply);
    // Comes after the fit because the flip exposes the result, and runs whether or not a reply is
    // cached.
    view->enableFlip();
}
