#include "lobby/BaseLumenvaleView.h"

int BaseLumenvaleView::resetCount = 0;

void BaseLumenvaleView::resetStatic() {
    // The HUD and the world views reset their own statics here once they exist
    // (LumenvaleUpperNode::resetStatic, LumenvaleView::resetStatic, LumenValeRided::resetStatic).
    ++resetCount;
}
