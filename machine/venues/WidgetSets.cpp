/*
 * Shifts a screen's widgets by fixed lists of steps, one list per widget set, and applies the
 * pay-table layout on the way. A step either adds an offset, copies the spin button's position to
 * the auto-spin button, or marks where the layout is applied. Steps run in list order, and the
 * copying step depends on that. Since offsets add to the current position, applying a set twice to
 * one view would double them.
 */
#include "machine/venues/WidgetSets.h"

#include <span>

#include "machine/view/GameBaseView.h"
#include "platform/labels/Label.h"
#include "platform/scene/MenuItem.h"

namespace {

using Widget = WidgetSets::Widget;

// The offsets matter only to move steps; the other two kinds carry zeros that are not read.
struct Step {
    enum Kind { move, autoOnSpin, payTable };
    Kind kind;
    Widget widget;
    float dx;
    float dy;
};

constexpr Step moveBy(Widget w, float dx, float dy) { return {Step::move, w, dx, dy}; }
// The auto-spin button stands on the spin button's corrected position.
constexpr Step kAutoOnSpin{Step::autoOnSpin, Widget::autoSpinButton, 0, 0};
// The layout step does not look up its widget; the field is filled just to complete the aggregate.
constexpr Step kPayTable{Step::payTable, Widget::payTableButton, 0, 0};

// The line-bet label and both its buttons shift together, so their spacing is unchanged.
constexpr Step kSetA[] = {
    moveBy(Widget::lineBetLabel, -1, 0),
    moveBy(Widget::subBetButton, -1, 0),
    moveBy(Widget::addBetButton, -1, 0),
};
// The two bet buttons move 5 in opposite x directions, while everything in the set drops by 4 or 6
// in y.
constexpr Step kSetB[] = {
    moveBy(Widget::lineBetLabel, 0, -4), moveBy(Widget::totalBetLabel, 0, -4), moveBy(Widget::winLabel, 0, -4),
    moveBy(Widget::subBetButton, 5, -6), moveBy(Widget::addBetButton, -5, -6),
};
constexpr Step kSetC[] = {
    moveBy(Widget::winLabel, 0, -6),      moveBy(Widget::totalBetLabel, 0, -6), moveBy(Widget::lineBetLabel, -6, -6),
    moveBy(Widget::subBetButton, -6, -3), moveBy(Widget::addBetButton, -6, -3),
};
// The label moves half as far as the add button, so a label midway between the two buttons stays
// midway.
constexpr Step kSetD[] = {
    moveBy(Widget::lineBetLabel, -0.5f, 0),
    moveBy(Widget::addBetButton, -1, 0),
};
// The auto-spin step must follow the spin button's move: a spin button at (400, 60) goes to (420,
// 66), and the auto-spin button then lands there too.
constexpr Step kSetE[] = {
    moveBy(Widget::payTableButton, 0, -6), moveBy(Widget::subBetButton, 0, 3), moveBy(Widget::addBetButton, 0, 3),
    moveBy(Widget::maxBetButton, 1, -4),   moveBy(Widget::spinButton, 20, 6),  kAutoOnSpin,
};
constexpr Step kSetF[] = {
    moveBy(Widget::payTableButton, 2, 0),  moveBy(Widget::lineBetLabel, -7, 0), moveBy(Widget::subBetButton, -12, 0),
    moveBy(Widget::addBetButton, -4, 0),   moveBy(Widget::totalBetLabel, -15, 0), moveBy(Widget::winLabel, -15, 0),
    moveBy(Widget::maxBetButton, 0, 13),   moveBy(Widget::spinButton, 0, 3),    kAutoOnSpin,
};
// Uses the same x offsets as set F with different y offsets. The layout step sits right after the
// pay-table button's move, and rows 13 and 14 share this set with different layouts.
constexpr Step kSetG[] = {
    moveBy(Widget::payTableButton, 2, -16), kPayTable,
    moveBy(Widget::lineBetLabel, -7, -18),  moveBy(Widget::subBetButton, -12, -18),
    moveBy(Widget::addBetButton, -4, -18),  moveBy(Widget::totalBetLabel, -15, -18),
    moveBy(Widget::winLabel, -15, -18),     moveBy(Widget::maxBetButton, 0, -14),
    moveBy(Widget::spinButton, 0, -13),     kAutoOnSpin,
};
constexpr Step kSetJ[] = {
    moveBy(Widget::payTableButton, 2, -14), moveBy(Widget::lineBetLabel, -7, -15), moveBy(Widget::subBetButton, -12, -15),
    moveBy(Widget::addBetButton, -4, -15),  moveBy(Widget::totalBetLabel, -16, -15), moveBy(Widget::winLabel, -13, -14),
    moveBy(Widget::maxBetButton, 0, -11),   moveBy(Widget::spinButton, 0, -11),    kAutoOnSpin,
};

// The spans view static arrays, so they outlive the call. A set of none gives an empty span and no
// steps.
std::span<const Step> stepsOf(WidgetSet set) {
    switch (set) {
        case WidgetSet::A: return kSetA;
        case WidgetSet::B: return kSetB;
        case WidgetSet::C: return kSetC;
        case WidgetSet::D: return kSetD;
        case WidgetSet::E: return kSetE;
        case WidgetSet::F: return kSetF;
        case WidgetSet::G: return kSetG;
        case WidgetSet::J: return kSetJ;
        case WidgetSet::none: break;
    }
    return {};
}

}  // namespace

// Ties the enum to the view's fields, so the step tables can name widgets before any view exists.
// Null means the view has no such widget or the value is outside the enum.
engine::Node* WidgetSets::widget(const GameBaseView& view, Widget which) {
    switch (which) {
        case Widget::payTableButton: return view.payTableButton;
        case Widget::subBetButton: return view.subBetButton;
        case Widget::addBetButton: return view.addBetButton;
        case Widget::maxBetButton: return view.maxBetButton;
        case Widget::spinButton: return view.spinButton;
        case Widget::autoSpinButton: return view.autoSpinButton;
        case Widget::lineBetLabel: return view.lineBetLabel;
        case Widget::totalBetLabel: return view.totalBetLabel;
        case Widget::winLabel: return view.winLabel;
    }
    return nullptr;
}

// The flag records whether the set placed the layout itself, so that it is applied exactly once
// either way.
void WidgetSets::apply(GameBaseView& view, WidgetSet set, PayTableLayout payTable) {
    bool payTableDone = false;
    for (const Step& step : stepsOf(set)) {
        if (step.kind == Step::payTable) {
            adjustPayTable(view, payTable);
            payTableDone = true;
            continue;
        }
        engine::Node* node = widget(view, step.widget);
        // Every screen has all nine widgets once built; one without a widget keeps the rest in place.
        if (!node) continue;
        if (step.kind == Step::autoOnSpin) {
            // An absolute copy, unlike the offsets, so the auto-spin button's earlier position no
            // longer matters.
            if (view.spinButton) node->setPosition(view.spinButton->getPosition());
            continue;
        }
        // With set B, a win label at (100, 50) ends at (100, 46).
        node->setPosition(node->getPosition() + engine::Vec2(step.dx, step.dy));
    }
    // Reached by sets without a layout step and by the empty set, so a row can choose a layout
    // without any widget corrections.
    if (!payTableDone) adjustPayTable(view, payTable);
}

// Both layouts use the same button offset of 12; G then sets the page's clipping size, while H
// shifts the page by -10. With none, the view is not touched.
void WidgetSets::adjustPayTable(GameBaseView& view, PayTableLayout layout) {
    switch (layout) {
        case PayTableLayout::G:
            view.setPaytableButtonsOffsetY(12);
            view.setPaytablePageClippingSize(780, 350);
            break;
        case PayTableLayout::H:
            view.setPaytableButtonsOffsetY(12);
            view.setPaytablePageOffsetY(-10);
            break;
        case PayTableLayout::none: break;
    }
}
