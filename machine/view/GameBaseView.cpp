/*
 * Records the newest screen in __INSTANCE; an older screen destroyed later leaves that pointer
 * alone.
 */
#include "machine/view/GameBaseView.h"

GameBaseView* GameBaseView::__INSTANCE = nullptr;

GameBaseView::GameBaseView() { __INSTANCE = this; }

GameBaseView::~GameBaseView() {
    if (__INSTANCE == this) __INSTANCE = nullptr;
}

bool GameBaseView::initWithControl(GameBaseControl* owner) {
    control = owner;
    return true;
}
