#pragma once

#include "screens/GeneralViewImpl.h"

// The screen of the venues whose reels sit in a hollow of the backdrop: the second backdrop frames the
// reels from above, and the venue's background animation, when it has one, plays over that frame.
class HollowViewImpl : public GeneralViewImpl {
public:
    static HollowViewImpl* create(GameBaseControl* control);

    void createBg() override;

protected:
    HollowViewImpl() = default;
};
