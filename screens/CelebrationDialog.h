#pragma once

#include <string>

#include "core/dialog/ScaleDialog.h"

// The machine screen's celebration and overlay dialogs until each has its own art and count: it
// opens over the screen, shows the spin's total win on the screen when it celebrates one, and closes
// by itself 4 s after it opened, so the presentation waiting on it goes on.
class CelebrationDialog : public ScaleDialog {
public:
    static constexpr float kCloseDelay = 4.0f;

    // `countsWin`: the screen shows the result when the (instant) count ends.
    static CelebrationDialog* create(engine::Node* parent, int zOrder, const std::string& name, bool countsWin);

    void show() override;
    void dismiss() override;

private:
    bool countsWin = false;
};
