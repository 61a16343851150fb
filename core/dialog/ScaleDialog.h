#pragma once

#include "core/dialog/PlaneDialog.h"

// A dialog whose content pops in by scale with an overshoot and shrinks away after a small swell.
class ScaleDialog : public PlaneDialog {
public:
    void show() override;
    void dismiss() override;

    // The easing curves of the two animations, over the elapsed fraction of each.
    static float showCurve(float t);
    static float dismissCurve(float t);

    // The two animations on any masked dialog's content, ending in its show or dismiss step.
    static void popIn(PlaneDialog* dialog);
    static void popOut(PlaneDialog* dialog);
};
