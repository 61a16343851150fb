#pragma once

#include "screens/GeneralViewImpl.h"

// The garden venue's screen: its second backdrop is a frame over the reels.
class GardenViewImpl : public GeneralViewImpl {
public:
    static GardenViewImpl* create(GameBaseControl* control);

    void createBg() override;

protected:
    GardenViewImpl() = default;
};
