/*
 * Runs a one-shot skeleton animation whose completion drives the closing. The animation is loaded
 * at the first show and kept for later ones; its complete listener calls dismiss, which waits a
 * few frames before onDismissActionFinished clears and hides it. If there is nothing to play, show
 * calls dismiss itself, so the dialog does not stay open.
 */
#include "screens/FreeSpinDialog.h"

#include <string>

#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "platform/skeleton/SkeletonAnimation.h"

FreeSpinDialog::~FreeSpinDialog() {
    if (animation) animation->release();
}

bool FreeSpinDialog::init() {
    if (!PlaneDialog::init()) return false;
    setName("FreeSpinDialog");
    // The machine stays in sight behind the announcement.
    setMaskEnabled(false);
    return true;
}

void FreeSpinDialog::show() {
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    if (!animationLoaded) {
        animationLoaded = true;
        const std::string folder = kFolder;
        animation = engine::SkeletonAnimation::createWithJsonFile(folder + "freespin.json", folder + "freespin.atlas", 1.0f);
        if (animation) {
            animation->setName("animation");
            contentNode->addChild(animation, 100);
            // Set once at loading, the listener serves later shows too, since the same animation
            // object is reused.
            animation->setCompleteListener([this](engine::TrackEntry*) { dismiss(); });
            animation->retain();
        }
    }
    if (animation) {
        animation->scheduleUpdate();
        animation->clearTracks();
        animation->setVisible(true);
    }
    // An announcement that cannot play closes at once.
    if (!animation || !animation->setAnimation(0, "animation", false)) dismiss();
    MusicPlayer::getInstance()->playEffect("freespin");
}

void FreeSpinDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    // As dismiss can be running inside the animation's own completion callback, the delay keeps
    // the clearing of its tracks out of that callback.
    runAction(DelayFrame::create(kCloseFrames, [this] { onDismissActionFinished(); }));
}

void FreeSpinDialog::onDismissActionFinished() {
    PlaneDialog::onDismissActionFinished();
    if (animation) {
        animation->clearTracks();
        animation->setVisible(false);
    }
}
