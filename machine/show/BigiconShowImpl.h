#pragma once

#include "machine/show/GeneralShowImpl.h"

// The win presentation of the big-icon venues (1, 4 and 8), on their own view. Its steps are the
// standard presentation's but for a few: a bonus game is followed by the celebrations; the win
// label fits its width and during free spins shows, as the total win, the series' total; the
// controller hears of the end before a level-up is handled; the presentation goes on after a bonus
// game when the machine's scene enters again; there is no special win.
class BigiconShowImpl : public GeneralShowImpl {
public:
    static constexpr const char* kIllegalDispatch = "illegal dispatch request.";

    static BigiconShowImpl* create(GameBaseControl* control);

    bool initWithControl(GameBaseControl* control) override;
    void dispatchCenter() override;
    void onEnter() override;
};
