/*
 * Moves the content from slideStart to slideEnd on show and back on dismiss, while the base class
 * handles mask, touches and attachment. The last step of each sequence calls the finish method,
 * and closing takes 0.4 * 0.75 = 0.3 seconds by default.
 */
#include "core/dialog/SlideDialog.h"

#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"

void SlideDialog::show() {
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    contentNode->stopAllActions();
    contentNode->setPosition(slideStart);
    auto* slide = engine::EaseSineOut::create(engine::MoveTo::create(animationTime, slideEnd));
    contentNode->runAction(engine::Sequence::create(
        slide, engine::CallFunc::create([this] { onShowActionFinished(); }), nullptr));
}

void SlideDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    contentNode->stopAllActions();
    auto* slide = engine::EaseSineOut::create(engine::MoveTo::create(animationTime * kDismissShare, slideStart));
    contentNode->runAction(engine::Sequence::create(
        slide, engine::CallFunc::create([this] { onDismissActionFinished(); }), nullptr));
}

// Only stores the points; the next show or dismiss reads them, so call it before show.
void SlideDialog::setSlidePosition(const engine::Vec2& from, const engine::Vec2& to) {
    slideStart = from;
    slideEnd = to;
}
