/*
 * Runs the arcade result dialog from opening to close: showMsg() stores the win, show() opens the
 * dialog and starts the count-up and the close timer, and a tap or that timer leads to over().
 */
#include "bonus/over/ArcadeBonusOver.h"

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/utils/Utils.h"
#include "platform/events/EventListener.h"
#include "platform/skeleton/SkeletonAnimation.h"

void ArcadeBonusOver::show() {
    // When checkNeedShow() refuses, opened_ stays 0, so a later call can still open the dialog.
    if (opened_ > 0 || !checkNeedShow()) return;
    ++opened_;
    ScaleDialog::show();
    MusicPlayer::getInstance()->playEffect("bonus_win");
    if (engine::SkeletonAnimation* art = skeleton()) art->setAnimation(0, "animation", true);
    if (engine::EventListenerTouchOneByOne* listener = getTouchListener()) {
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { over(); };
    }
    if (engine::Node* label = getLabel()) {
        engine::Action* count = label->runAction(
            DynamicNumber<int>::create(kCountTime, 0, value_, [this](int step) { setText(Utils::formatNumber(step)); }));
        count->setTag(kCountTag);
    }
    runAction(DelayCallFunc::create(kCloseTime, [this] { over(); }))->setTag(kCloseTag);
}

void ArcadeBonusOver::over() {
    if (over_) return;
    over_ = true;
    // The count-up stops before the final text is set, or its next step would overwrite it.
    if (engine::Node* label = getLabel()) label->stopActionByTag(kCountTag);
    stopActionByTag(kCloseTag);
    unregisterListener();
    setText(Utils::formatNumber(value_));
    close();
}

void ArcadeBonusOver::showMsg(int value) {
    setValue(value);
    show();
}
