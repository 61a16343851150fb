#include "core/mission/MissionDialog2.h"

#include <utility>

MissionDialog2* MissionDialog2::create(engine::Node* parent, int zOrder) {
    return createDialog<MissionDialog2>(parent, zOrder);
}

bool MissionDialog2::show(bool closableNow, ClosedCallback closed, bool animate) {
    if (!checkNeedShow()) return false;
    closable = closableNow;
    onClosed = std::move(closed);
    ScaleDialog::show();
    return true;
}

void MissionDialog2::dismiss(bool force) {
    if (!checkNeedDismiss()) return;
    if (force) closable = true;
    if (!closable) return;
    ScaleDialog::dismiss();
    if (onClosed) onClosed();
}
