#pragma once

#include "machine/venues/VenueComposition.h"

class GameBaseView;

namespace engine {
class Node;
}

// The small position corrections some venues make to the screen's widgets right after the screen is
// built, and the pay-table layouts of the venues whose pay table differs. Each correction adds an
// offset in design points to where the screen put the widget, in the order of its set.
class WidgetSets {
public:
    enum class Widget {
        payTableButton,
        subBetButton,
        addBetButton,
        maxBetButton,
        spinButton,
        autoSpinButton,
        lineBetLabel,
        totalBetLabel,
        winLabel,
    };

    // The set's corrections in order, with the pay-table layout where the set takes it (after the set
    // when the set has no place for it).
    static void apply(GameBaseView& view, WidgetSet set, PayTableLayout payTable);
    static void adjustPayTable(GameBaseView& view, PayTableLayout layout);

    static engine::Node* widget(const GameBaseView& view, Widget which);
};
