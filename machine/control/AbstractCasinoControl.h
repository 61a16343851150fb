#pragma once

#include "machine/control/GameBaseControl.h"
#include "platform/base/Geometry.h"

// The controller of the card venue: no touches on the table and no idle music fade; the presentation
// begins once the player has turned the cards.
class AbstractCasinoControl : public GameBaseControl {
public:

    virtual bool checkGoldEnough();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    void onSpinStart(int touch, float drag) override;
    void onSpinFinished() override;
    void onShowFinished() override;
    void onEnded() override {}
    void stopAutoSpin() override;

    engine::Rect tableRect;
    bool idle = true;
    bool reserved = false;
    int reservedCount = 0;

private:
};
