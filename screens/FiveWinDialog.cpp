/*
 * Plays a one-shot skeleton animation with its sound and times its own dismissal from the
 * animation's length. The show step loads the animation once and schedules dismiss; dismiss hands
 * the total to the screen and fades the mask; the end of that fade runs onDismissActionFinished,
 * which resumes the music and hides the animation for the next show.
 */
#include "screens/FiveWinDialog.h"

#include <algorithm>
#include <string>

#include "core/actions/DelayCallFunc.h"
#include "core/audio/MusicPlayer.h"
#include "machine/control/GameBaseControl.h"
#include "machine/view/GameBaseView.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/director/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/skeleton/SkeletonAnimation.h"

FiveWinDialog::~FiveWinDialog() {
    // Balances the retain made at loading, which is separate from the content node's own hold on
    // its child.
    if (animation) animation->release();
}

bool FiveWinDialog::init() {
    if (!PlaneDialog::init()) return false;
    setName("FiveWinDialog");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(engine::Vec2(win.width * 0.5f, win.height * 0.5f));
    return true;
}

void FiveWinDialog::show() {
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    MusicPlayer* music = MusicPlayer::getInstance();
    if (MusicPlayer::EffectEnabled) music->pauseBackgroundMusic();
    music->playEffect("five_kind");
    // The flag is set before loading, so a failed load is not tried again and later shows run
    // without an animation.
    if (!animationLoaded) {
        animationLoaded = true;
        const std::string folder = kFolder;
        animation = engine::SkeletonAnimation::createWithJsonFile(folder + "5ofakind.json", folder + "5ofakind.atlas", 1.0f);
        if (animation) {
            animation->setName("animation");
            contentNode->addChild(animation, 100);
            animation->retain();
            // The lower bound keeps the delay in show positive: 0.31 - 0.3 = 0.01 s.
            playTime = std::max(animation->getFirstAnimationDuration(), kShortestPlay);
        }
    }
    if (animation) {
        animation->clearTracks();
        animation->setVisible(true);
        animation->scheduleUpdate();
        animation->setAnimation(0, "animation", false);
    }
    // Dismissal starts one fade early, so a 2 s animation begins closing at 1.7 s and both end
    // together. Without an animation playTime stays 1, giving 0.7 s.
    runAction(DelayCallFunc::create(playTime - kFadeTime, [this] { dismiss(); }));
}

void FiveWinDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    if (GameBaseControl* control = GameBaseControl::getInstance(); control && control->view) control->view->showResult();
    engine::LayerColor* shade = getMask();
    shade->stopAllActions();
    shade->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeTime, 0),
                                              engine::CallFunc::create([this] { onDismissActionFinished(); }), nullptr));
}

void FiveWinDialog::onDismissActionFinished() {
    PlaneDialog::onDismissActionFinished();
    MusicPlayer::getInstance()->resumeBackgroundMusic();
    if (animation) {
        animation->setVisible(false);
        animation->clearTracks();
    }
}
