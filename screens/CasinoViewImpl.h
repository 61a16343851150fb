#pragma once

#include "machine/view/GameBaseView.h"

// The card table's screen, so far only the part the card spin object reaches: once the spin reply
// is in, the dealt cards may be turned.
class CasinoViewImpl : public GameBaseView {
public:
    static CasinoViewImpl* create(GameBaseControl* control);

    void enableFlip() override;

    // The spin reply is in; the screen turns the cards once the deal has landed too.
    bool flipEnabled = false;
};
