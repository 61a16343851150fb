#pragma once

#include <utility>

class GameBaseShow;
class GameBaseView;

// The mission step that every win presentation takes: when the screen's mission badge reports a
// complete star, the screen's mission dialog opens, at most once per result. The dialog may refuse
// to open (it already shows, or has no place to show in); the presentation then goes on next frame
// as if it had closed, since nothing else would ever call it again. Once per result, because the
// badge's flag can stay set after the dialog closed, and reopening would never end.
class MissionStep {
public:
    // A new result is presented.
    void reset() {
        opened_ = false;
        holding_ = false;
    }
    // True when the step now holds the presentation: the dialog's close, or the next frame after a
    // refusal, runs the presentation's next step. False when there is nothing to show.
    bool open(GameBaseShow& show, GameBaseView* screen);
    // True once, when the presentation waits for the dialog the step opened.
    bool release() { return std::exchange(holding_, false); }

private:
    bool opened_ = false;
    bool holding_ = false;
};
