#pragma once

#include "core/tutorial/TutorialLayer.h"

// The Egypt bonus game's spotlight: over the character, a hand that shows the drag and two lines of
// help. The game removes it at the first drag.
class TutorialEgyptBonus : public TutorialLayer {
public:
    static TutorialEgyptBonus* create();
    bool init() override;

    engine::Sprite* getTapStart() const { return tapStart_; }
    engine::Sprite* getInfo() const { return info_; }

protected:
    TutorialEgyptBonus() = default;
    void onOpened() override;

private:
    engine::Sprite* tapStart_ = nullptr;
    engine::Sprite* info_ = nullptr;
};
