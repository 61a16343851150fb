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

void ScaleDialog::show() {
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    contentNode->stopAllActions();
    contentNode->setScale(0);
    auto* grow = BezierAction::create(engine::ScaleTo::create(animationTime, 1.0f), showBezier(), nullptr);
    contentNode->runAction(engine::Sequence::create(
        grow, engine::CallFunc::create([this] { onShowActionFinished(); }), nullptr));
}

void ScaleDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    contentNode->stopAllActions();
    auto* shrink = BezierAction::create(engine::ScaleTo::create(animationTime * kDismissShare, 0.0f),
                                        dismissOuter(), dismissInner());
    contentNode->runAction(engine::Sequence::create(
        shrink, engine::CallFunc::create([this] { onDismissActionFinished(); }), nullptr));
}
