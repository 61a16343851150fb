/*
 * Reuses the whole spin sequence of the base class and swaps only the reel factory, wiring each
 * NinjaWheel's stop report to the inherited onWheelFinished.
 */
#include "machine/spin/NinjaSpinImpl.h"

#include "machine/reel/ItemImpl.h"
#include "machine/reel/NinjaWheel.h"
#include "platform/base/Create.h"

NinjaSpinImpl* NinjaSpinImpl::create(GameBaseControl* control) {
    return engine::made(new NinjaSpinImpl(), [control](NinjaSpinImpl* s) { return s->initWithControl(control); });
}

bool NinjaSpinImpl::initWithControl(GameBaseControl* owner) {
    return initWith(owner, [this, owner](int reel) {
        return NinjaWheel::create(reel, owner, [this](int stopped) { onWheelFinished(stopped); });
    });
}
