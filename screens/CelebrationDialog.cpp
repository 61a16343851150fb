/*
 * Opens by the scale animation, lets the parent screen show the total if a win is counted, then
 * waits on a keyed one-shot timer that calls dismiss.
 */
#include "screens/CelebrationDialog.h"

#include "machine/view/GameBaseView.h"

namespace {
constexpr const char* kCloseKey = "celebrationClose";
}  // namespace

CelebrationDialog* CelebrationDialog::create(engine::Node* parent, int zOrder, const std::string& name,
                                             bool countsWin) {
    CelebrationDialog* dialog = createDialog<CelebrationDialog>(parent, zOrder);
    if (!dialog) return nullptr;
    dialog->setName(name);
    dialog->countsWin = countsWin;
    return dialog;
}

void CelebrationDialog::show() {
    if (!checkNeedShow()) return;
    ScaleDialog::show();
    if (countsWin) {
        if (auto* screen = dynamic_cast<GameBaseView*>(getStoredParent())) screen->showResult();
    }
    scheduleOnce([this](float) { dismiss(); }, kCloseDelay, kCloseKey);
}

void CelebrationDialog::dismiss() {
    // Dropping the timer here keeps an early dismissal from leaving it to close a later show.
    unschedule(kCloseKey);
    ScaleDialog::dismiss();
}
