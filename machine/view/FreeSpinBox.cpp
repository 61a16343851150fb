#include "machine/view/FreeSpinBox.h"

void FreeSpinBox::setSpinLeft(int spinsLeft, int win) {
    pulsed_ = shown && (spinsLeft > spinsLeft_ || win > win_);
    shown = true;
    spinsLeft_ = spinsLeft;
    win_ = win;
    closing_ = spinsLeft < 1;
}

void FreeSpinBox::forceCloseBox() {
    if (!shown) return;
    shown = false;
    spinsLeft_ = 0;
    win_ = 0;
    pulsed_ = false;
    closing_ = false;
}
