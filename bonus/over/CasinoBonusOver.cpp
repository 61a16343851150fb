/*
 * Opens the card game's result, counts up to it and closes through over(), which is reached from
 * the close timer or from the shorter delay after a tap.
 */
#include "bonus/over/CasinoBonusOver.h"

#include <algorithm>
#include <climits>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/utils/Utils.h"
#include "platform/events/EventListener.h"

void CasinoBonusOver::showWith(int stake, int multiplier) {
    if (!checkNeedShow()) return;
    // Multiplied in long long and held to the int range: 2000000 times 2000 gives 2147483647.
    value_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(stake) * multiplier, 0, INT_MAX));
    over_ = false;
    if (engine::EventListenerTouchOneByOne* listener = getTouchListener()) {
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
            // Ends both the count and the close timer; unregistering then keeps another tap from
            // restarting the delay.
            stopAllActions();
            unregisterListener();
            runAction(DelayCallFunc::create(kAfterTap, [this] { over(); }));
        };
    }
    runAction(DynamicNumber<int>::create(kCountTime, 1, value_, [this](int step) { setText(Utils::formatNumber(step)); }));
    runAction(DelayCallFunc::create(kCloseTime, [this] { over(); }));
    ScaleDialog::show();
}

void CasinoBonusOver::over() {
    if (over_) return;
    over_ = true;
    unregisterListener();
    setText(Utils::formatNumber(value_));
    close();
}
