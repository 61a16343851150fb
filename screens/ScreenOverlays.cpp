/*
 * Makes the dialogs a machine screen holds and ties their closing to the flow of the presentation.
 * Each dialog goes through keep, which takes a reference and sets the callback that runs after it
 * is dismissed; that callback leads to resumePresentation, directly or through afterLevelUp.
 * release gives the references back through drop.
 */
#include "screens/ScreenOverlays.h"

#include <utility>

#include "core/data/Constant.h"
#include "core/dialog/DialogDelegate.h"
#include "core/log/logx.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "screens/AquariumSpecialWin.h"
#include "screens/BigWinDialog.h"
#include "screens/FiveWinDialog.h"
#include "screens/FreeSpinDialog.h"
#include "screens/FruitSpecialWinDialog.h"
#include "screens/JackpotDialog.h"
#include "screens/LevelUpDialog.h"
#include "screens/MegaWinDialog.h"

namespace ScreenOverlays {

namespace {

// Without a dialog the member is left as it was. Otherwise the reference taken here is the one
// drop gives back, so a member filled by keep must be cleared through drop.
void keep(DialogDelegate*& member, DialogDelegate* dialog, DialogDelegate::DismissCallback callback, const char* what) {
    if (!dialog) {
        // The presentation finds no dialog there and goes on without it.
        logx::error("the machine screen has no %s", what);
        return;
    }
    dialog->retain();
    dialog->afterDismissCallback = std::move(callback);
    member = dialog;
}

// Clearing the member makes a repeated call do nothing instead of releasing the same reference
// twice.
void drop(DialogDelegate*& member) {
    if (!member) return;
    member->release();
    member = nullptr;
}

}  // namespace

void resumePresentation(GameBaseView* screen) {
    // Does nothing when the screen has no control or the control has no show.
    if (screen->control && screen->control->show) screen->control->show->dispatchCenter();
}

void afterLevelUp(GameBaseView* screen) {
    resumePresentation(screen);
    // Runs after the presentation's next step has been dispatched; without a spin response, auto
    // spin is left as it is.
    if (NetworkData::spinResponse && NetworkData::spinResponse->unlockMission) screen->stopAutoSpin();
}

void createCelebrations(GameBaseView* screen) {
    const int z = Constant::dialogzOrder;
    // The callback holds a bare pointer, so the screen must still exist when one of these dialogs
    // closes.
    auto resume = [screen](engine::Node*) { resumePresentation(screen); };
    keep(screen->jackpotDialog, JackpotDialog::create(screen, z), resume, "jackpot dialog");
    keep(screen->megaWinDialog, MegaWinDialog::create(screen, z), resume, "mega win dialog");
    keep(screen->bigWinDialog, BigWinDialog::create(screen, z), resume, "big win dialog");
    keep(screen->fruitSpecialDialog, FruitSpecialWinDialog::create(screen, z), resume, "fruit special win dialog");
    keep(screen->specialWinDialog, AquariumSpecialWin::create(screen, z), resume, "special win dialog");
    keep(screen->fiveOfAKindDialog, FiveWinDialog::create(screen, z), resume, "five-of-a-kind dialog");
    keep(screen->levelUpDialog, LevelUpDialog::create(screen, z), [screen](engine::Node*) { afterLevelUp(screen); },
         "level-up dialog");
}

void createFreeSpin(GameBaseView* screen) {
    keep(screen->freeSpinDialog, FreeSpinDialog::create(screen, Constant::dialogzOrder),
         [screen](engine::Node*) { resumePresentation(screen); }, "free-spin dialog");
    if (FreeSpinBox* box = FreeSpinBox::create()) {
        box->setName("freeSpinBox");
        screen->addChild(box, FreeSpinBox::kZOrder);
        // No reference is taken for the box: the screen holds it as a child, and release below
        // does not touch it.
        screen->freeSpinBox = box;
    }
}

void release(GameBaseView* screen) {
    // The list holds the addresses of the members, so that drop can null the screen's own pointers
    // and not copies of them.
    for (DialogDelegate** member : {&screen->jackpotDialog, &screen->megaWinDialog, &screen->bigWinDialog,
                                    &screen->fruitSpecialDialog, &screen->specialWinDialog,
                                    &screen->fiveOfAKindDialog, &screen->levelUpDialog, &screen->freeSpinDialog}) {
        drop(*member);
    }
}

}  // namespace ScreenOverlays
