/*
 * Carries a win celebration through its stages: show() plays the opening, onShowActionFinished()
 * counts the win up over the looping middle part, runEnd() puts up the full amount with the share
 * button and tap label, and dismiss() plays the closing part. The stages are chained by skeleton
 * completion listeners and by delayed actions on the dialog node, so stopAllActions() is what
 * cancels a pending step. The flags ready and countFinished tell onTap() which stage it is in. One
 * template serves the five kinds, and their differences come from the look table.
 */
#include "screens/WinCelebration.h"

#include <algorithm>
#include <cstdio>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/log/logx.h"
#include "core/text/FontManager.h"
#include "core/text/StringsManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/control/GameBaseControl.h"
#include "machine/view/GameBaseView.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

// Empty until it is assigned, so shareCallBack() tests it before the call.
std::function<void(const std::string& text)> CelebrationShare::captureScreenAndShare;

namespace {

// The skeletons are added later with no z-order of their own, so these two values keep the number
// and the buttons drawn above them.
constexpr int kCounterZ = 300;
constexpr int kButtonZ = 20;
constexpr float kCounterStartScale = 0.8f;
constexpr float kCounterEndScale = 1.1f;
// With a closing animation of 2 s, animationTime is 1 s: the shrink starts at 0.8 s and ends at
// 1.8 s, just before the animation does.
constexpr float kShrinkAfter = 0.8f;  // of the animation time, after the closing animation starts
constexpr uint8_t kBlinkLow = 38;

engine::Sprite* frame(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

// For BigWin and n = 2 this gives "game/all/bigwin/bigwin2.json". The look's file name serves as
// the format string, so it must hold one %d and no other conversion; a name over 95 characters
// would be cut.
std::string skeletonPath(const CelebrationLook& look, int n) {
    char name[96];
    std::snprintf(name, sizeof name, look.skeletonFile, n);
    return std::string(look.resourceFolder) + name;
}

}  // namespace

template <CelebrationKind Kind>
WinCelebration<Kind>::~WinCelebration() {
    // Balances the retain() calls in init(). Either pointer is still null if init() returned
    // early.
    if (shareButton) shareButton->release();
    if (tapLabel) tapLabel->release();
}

template <CelebrationKind Kind>
bool WinCelebration<Kind>::init() {
    if (!PlaneDialog::init()) return false;
    setName(look.name);

    counter = FontManager::createBigWinNum();
    if (!counter) return false;
    counter->setName("counter");
    counter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    counter->setPosition(engine::Vec2(0, look.counterY));
    counter->setVisible(false);
    contentNode->addChild(counter, kCounterZ);
    contentNode->setScale(look.contentScale);

    getTouchListener()->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTap(); };
    setMaskOpacity(look.maskOpacity);

    engine::Sprite* up = frame("fb_share_pic_up.png");
    engine::Sprite* down = frame("fb_share_pic_down.png");
    if (!up || !down) return false;
    shareButton = engine::MenuItemSprite::create(up, down, [this](engine::Ref* sender) { shareCallBack(sender); });
    // A reference of the dialog's own besides the menu's, so the pointer stays valid until the
    // destructor releases it.
    shareButton->retain();
    shareButton->setName("share");
    shareButton->setPosition(engine::Vec2(0, look.shareY));
    auto* menu = engine::Menu::create(shareButton, nullptr);
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    contentNode->addChild(menu, kButtonZ);

    tapLabel = engine::Label::createWithBMFont(Constant::labelFontSmall,
                                               StringsManager::getInstance()->getString("tap_to_continue", ""));
    if (!tapLabel) return false;
    tapLabel->retain();
    tapLabel->setName("tapLabel");
    tapLabel->setPosition(engine::Vec2(0, look.tapY));
    contentNode->addChild(tapLabel, kButtonZ);
    return true;
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::loadSkeletons() {
    // Set before the loading, so a skeleton that failed is not tried again on a later show. Its
    // slot stays null, and the code that uses the array tests for that.
    skeletonsLoaded = true;
    const std::string atlas = std::string(look.resourceFolder) + look.atlas;
    for (int n = 1; n <= 3; ++n) {
        engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithJsonFile(skeletonPath(look, n), atlas, 1.0f);
        skeletons[static_cast<std::size_t>(n - 1)] = skeleton;
        if (!skeleton) {
            logx::error("%s: skeleton %s cannot be made; its part ends at once", look.name, skeletonPath(look, n).c_str());
            continue;
        }
        skeleton->setName("skeleton" + std::to_string(n));
        contentNode->addChild(skeleton);
    }
    if (engine::SkeletonAnimation* opening = skeletons[0]) {
        opening->setCompleteListener([this](engine::TrackEntry*) {
            runAction(DelayCallFunc::create(kCountGap, [this] { onShowActionFinished(); }));
        });
    }
    // Half the closing animation's length, the unit in which the counter's shrink is timed.
    // Without a closing skeleton the inherited value stays.
    if (engine::SkeletonAnimation* closing = skeletons[2]) animationTime = closing->getFirstAnimationDuration() / 2;
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::playOnce(int n) {
    engine::SkeletonAnimation* skeleton = getSkeleton(n);
    if (skeleton && skeleton->setAnimation(0, look.animations[static_cast<std::size_t>(n - 1)], false)) return;
    // What the missing animation's completion would have started.
    const bool opening = n == 1;
    // The wait of one frame lets the calling show() or dismiss() run to its end before the next
    // stage begins; show(), for one, reads win after this call.
    runAction(DelayFrame::create(1, [this, opening] {
        if (opening) {
            runAction(DelayCallFunc::create(kCountGap, [this] { onShowActionFinished(); }));
        } else {
            onDismissActionFinished();
        }
    }));
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::show() {
    // Loading waits for the first show, and it happens even if checkNeedShow() then turns that
    // show down.
    if (!skeletonsLoaded) loadSkeletons();
    if (!checkNeedShow()) return;
    PlaneDialog::show();

    shareButton->setVisible(false);
    tapLabel->setVisible(false);
    setReady(false);
    counter->setVisible(false);

    MusicPlayer* music = MusicPlayer::getInstance();
    // Of the five looks, Jackpot alone pauses the music while effects are switched off.
    if (look.pausesMusicAlways || MusicPlayer::EffectEnabled) music->pauseBackgroundMusic();
    music->playEffect(look.soundEffect);

    for (std::size_t i = 0; i < skeletons.size(); ++i) {
        if (skeletons[i]) skeletons[i]->setVisible(i == 0);
    }
    if (engine::SkeletonAnimation* opening = skeletons[0]) {
        // Old tracks go before playOnce() sets the animation; cleared after it, the new animation
        // would be lost.
        opening->clearTracks();
        opening->scheduleUpdate();
    }
    playOnce(1);

    // No spin response counts as a win of 0. The amount is kept here so that the count and
    // runEnd() work from the same number.
    win = NetworkData::spinResponse ? NetworkData::spinResponse->spinWin : 0;
    // May still be true from an earlier show; left so, a tap during the opening would reach
    // dismiss().
    countFinished = false;
    if (look.waterfall) AllFlyingManager::getInstance()->getFlyingGold()->waterfall();
}

template <CelebrationKind Kind>
float WinCelebration<Kind>::countDuration(int spinWin, int totalBet) {
    // The division is on integers: a win of 2500 at a total bet of 1000 passes 2 to
    // checkRunTime(). A total bet below 1 skips the division and gives 1 s, which Jackpot's
    // shortestCount then raises to 2 s.
    const float d = totalBet < 1 ? kNoBetCount : Utils::checkRunTime(spinWin / totalBet);
    return std::max(look.shortestCount, d);
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::onShowActionFinished() {
    PlaneDialog::onShowActionFinished();
    setReady(true);

    counter->setVisible(true);
    counter->setString("0");
    // Also undoes the shrink to 0 that an earlier closing left on the counter.
    counter->setScale(kCounterStartScale);
    const float d = countDuration(win, UserData::totalBet);
    auto* count = DynamicNumber<int>::create(d, 0, win, [this](int value) { counter->setString(Utils::formatNumber(value)); });
    // The number and the scale run side by side for d seconds, then the sequence calls runEnd().
    // It runs on the counter and not on the dialog, which is why runEnd() has to stop the actions
    // of both nodes.
    counter->runAction(engine::Sequence::create(
        engine::Spawn::create(count, engine::ScaleTo::create(d, kCounterEndScale), nullptr),
        engine::CallFunc::create([this] { runEnd(); }), nullptr));

    if (skeletons[0]) skeletons[0]->setVisible(false);
    if (engine::SkeletonAnimation* middle = skeletons[1]) {
        middle->setVisible(true);
        middle->clearTracks();
        middle->scheduleUpdate();
        middle->setAnimation(0, look.animations[1], true);
    }
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::runEnd() {
    // Reached by a finished count or by a tap in the middle of one. The old actions must stop
    // before the close timer is queued below, or the timer would go with them; stopping the
    // counter's keeps an interrupted count from writing over the full amount.
    stopAllActions();
    counter->stopAllActions();
    setReady(false);

    counter->setString(Utils::formatNumber(win));
    shareButton->setVisible(true);
    runAction(DelayCallFunc::create(kCloseDelay, [this] { dismiss(); }));

    tapLabel->stopAllActions();
    // The label fades in from nothing, then swings between 255 and 38, taking 0.8 s each way.
    tapLabel->setOpacity(0);
    tapLabel->setVisible(true);
    tapLabel->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(kBlinkTime, 255), engine::FadeTo::create(kBlinkTime, kBlinkLow), nullptr)));

    if (GameBaseControl* control = GameBaseControl::getInstance(); control && control->view) control->view->showResult();
    countFinished = true;
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::onTap() {
    // The opening animation cannot be skipped; a tap during the count ends it, a tap after it closes.
    if (ready) {
        runEnd();
    } else if (countFinished) {
        dismiss();
    }
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::shareCallBack(engine::Ref*) {
    MusicPlayer::getInstance()->playEffect("click");
    shareButton->setVisible(false);
    tapLabel->stopAllActions();
    tapLabel->setVisible(false);
    if (CelebrationShare::captureScreenAndShare) {
        CelebrationShare::captureScreenAndShare(look.shareText);
    } else {
        logx::error("%s: no screenshot sharing to call", look.name);
    }
    // Whatever the share does, the celebration closes shortly after it started.
    stopAllActions();
    // Takes the place of the 4 s timer from runEnd(), which the line above has just dropped.
    runAction(DelayCallFunc::create(kShareCloseDelay, [this] { dismiss(); }));
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::dismiss() {
    // A tap, the 4 s timer and the share timer can all lead here.
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    MusicPlayer::getInstance()->resumeBackgroundMusic();
    shareButton->setVisible(false);
    tapLabel->stopAllActions();
    tapLabel->setVisible(false);

    if (skeletons[1]) skeletons[1]->clearTracks();
    if (engine::SkeletonAnimation* closing = skeletons[2]) {
        closing->clearTracks();
        // The dialog counts as dismissed when the closing animation completes; playOnce(3) makes
        // the same call itself if that animation cannot play.
        closing->setCompleteListener([this](engine::TrackEntry*) { onDismissActionFinished(); });
    }

    // Drops a close timer that is still pending. It has to come before the closing steps, which
    // are queued on this same node.
    stopAllActions();
    // AquariumSpecial has no pause; the other four wait 0.5 s, with the middle skeleton still
    // visible but its tracks cleared.
    if (look.closingPause > 0) {
        runAction(engine::Sequence::create(engine::DelayTime::create(look.closingPause),
                                           engine::CallFunc::create([this] {
                                               playClosingAnimation();
                                               shrinkCounterLater();
                                           }),
                                           nullptr));
    } else {
        shrinkCounterLater();
        playClosingAnimation();
    }
    if (look.waterfall) AllFlyingManager::getInstance()->getFlyingGold()->stopWaterfall();
    if (TopPanel* panel = TopPanel::peekInstance()) panel->checkShowRateDialog();
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::playClosingAnimation() {
    if (skeletons[1]) skeletons[1]->setVisible(false);
    if (engine::SkeletonAnimation* closing = skeletons[2]) {
        closing->setVisible(true);
        closing->scheduleUpdate();
    }
    playOnce(3);
}

template <CelebrationKind Kind>
void WinCelebration<Kind>::shrinkCounterLater() {
    // The delay runs on the dialog and the shrink on the counter, both measured from the start of
    // the closing animation.
    runAction(DelayCallFunc::create(kShrinkAfter * animationTime,
                                    [this] { counter->runAction(engine::ScaleTo::create(animationTime, 0)); }));
}

// The member definitions are in this source file, so a kind needs its instantiation here to match
// the extern declaration in the header. A new kind also needs its row in kCelebrationLooks, which
// the enum value indexes.
template class WinCelebration<CelebrationKind::BigWin>;
template class WinCelebration<CelebrationKind::MegaWin>;
template class WinCelebration<CelebrationKind::Jackpot>;
template class WinCelebration<CelebrationKind::AquariumSpecial>;
template class WinCelebration<CelebrationKind::FruitSpecial>;
