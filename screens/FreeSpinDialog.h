#pragma once

#include "core/dialog/PlaneDialog.h"

namespace engine {
class SkeletonAnimation;
}

// The free-spin announcement: an animation over the machine, without a mask, that closes when it
// ends.
class FreeSpinDialog : public PlaneDialog {
public:
    static constexpr const char* kFolder = "game/all/freespin/";
    // The dismissal ends this many frames after it starts.
    static constexpr int kCloseFrames = 2;

    static FreeSpinDialog* create(engine::Node* parent, int zOrder) { return createDialog<FreeSpinDialog>(parent, zOrder); }
    ~FreeSpinDialog() override;

    bool init() override;
    void show() override;
    void dismiss() override;
    void onDismissActionFinished() override;

    engine::SkeletonAnimation* getAnimation() const { return animation; }

private:
    engine::SkeletonAnimation* animation = nullptr;  // retained
    bool animationLoaded = false;
};
