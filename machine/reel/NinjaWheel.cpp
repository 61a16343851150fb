/*
 * Changes two choices of the standard reel: a wild outranks bonus and scatter as the special cell,
 * and the landing sound plays a tenth into the bounce.
 */
#include "machine/reel/NinjaWheel.h"

#include "core/data/Constant.h"
#include "machine/reel/ItemImpl.h"

NinjaWheel* NinjaWheel::create(int index, GameBaseControl* control, FinishedCallback onFinished) {
    return make<NinjaWheel>(index, control, std::move(onFinished));
}

ItemImpl* NinjaWheel::findSpecial() {
    for (int order = 1; order <= rows(); ++order) {
        ItemImpl* cell = itemAtOrder(order);
        if (cell->symbol == Constant::WILD_ITEM) return cell;
    }
    return Wheel1::findSpecial();
}

void NinjaWheel::bouncing_(float dt) { bounceStep(dt, 0.1f, true); }
