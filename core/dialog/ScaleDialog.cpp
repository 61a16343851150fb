/*
 * Scales a dialog's content between 0 and 1 along Bezier curves, on top of the masked show and
 * dismiss of the base class. Each animation is a sequence whose last step calls the dialog's
 * finish method, so stopping the content's actions also cancels that step. popIn and popOut take a
 * PlaneDialog, so a dialog with another base can use them too.
 */
#include "core/dialog/ScaleDialog.h"

#include "core/actions/BezierAction.h"
#include "core/actions/BezierCurve.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"

namespace {

// Kept for the life of the process; every scale dialog eases along them.
BezierCurve* keptCurve(std::vector<float> values) {
    BezierCurve* curve = BezierCurve::create(values);
    curve->retain();
    return curve;
}

BezierCurve* showBezier() {
    static BezierCurve* curve = keptCurve({0.0f, 1.34395f, 1.1835f, 1.0557f, 1.0f, 1.0f});
    return curve;
}

// The dismissal runs a cubic over a quadratic time warp.
BezierCurve* dismissOuter() {
    // The negative middle values push the progress below 0 at first: at -0.05 a scale going from 1
    // to 0 stands at 1.05, which is the swell before the shrink.
    static BezierCurve* curve = keptCurve({0.0f, -0.141613f, -0.126358f, 1.0f});
    return curve;
}

BezierCurve* dismissInner() {
    static BezierCurve* curve = keptCurve({0.0f, 0.56538f, 1.0f});
    return curve;
}

}  // namespace

float ScaleDialog::showCurve(float t) { return showBezier()->get(t); }

float ScaleDialog::dismissCurve(float t) { return dismissOuter()->get(dismissInner()->get(t)); }

void ScaleDialog::popIn(PlaneDialog* dialog) {
    engine::Node* content = dialog->getContentNode();
    content->stopAllActions();
    content->setScale(0);
    auto* grow = BezierAction::create(engine::ScaleTo::create(dialog->getAnimationTime(), 1.0f), showBezier(), nullptr);
    content->runAction(engine::Sequence::create(
        grow, engine::CallFunc::create([dialog] { dialog->onShowActionFinished(); }), nullptr));
}

void ScaleDialog::popOut(PlaneDialog* dialog) {
    engine::Node* content = dialog->getContentNode();
    content->stopAllActions();
    auto* shrink = BezierAction::create(engine::ScaleTo::create(dialog->getAnimationTime() * kDismissShare, 0.0f),
                                        dismissOuter(), dismissInner());
    content->runAction(engine::Sequence::create(
        shrink, engine::CallFunc::create([dialog] { dialog->onDismissActionFinished(); }), nullptr));
}

void ScaleDialog::show() {
    if (!checkNeedShow()) return;
    // This call must come before popIn: when it reopens a closing dialog it stops all running
    // actions, and would stop the new one as well.
    PlaneDialog::show();
    popIn(this);
}

void ScaleDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    popOut(this);
}
