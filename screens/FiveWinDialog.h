#pragma once

#include "core/dialog/PlaneDialog.h"

namespace engine {
class SkeletonAnimation;
}

// The five-of-a-kind overlay: a short animation over the darkened machine that closes by itself,
// putting the spin's total win on the screen's counter as it starts to close.
class FiveWinDialog : public PlaneDialog {
public:
    static constexpr const char* kFolder = "game/all/5lian/";
    // The closing mask fade; the animation shows for at least 0.01 s before it.
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kShortestPlay = 0.31f;

    static FiveWinDialog* create(engine::Node* parent, int zOrder) { return createDialog<FiveWinDialog>(parent, zOrder); }
    ~FiveWinDialog() override;

    bool init() override;
    void show() override;
    void dismiss() override;
    void onDismissActionFinished() override;

    engine::SkeletonAnimation* getAnimation() const { return animation; }
    float getPlayTime() const { return playTime; }

private:
    engine::SkeletonAnimation* animation = nullptr;  // retained
    bool animationLoaded = false;
    float playTime = 1.0f;
};
