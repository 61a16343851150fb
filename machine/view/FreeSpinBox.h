#pragma once

// The free-spin counter of a machine screen, as the controllers and presentations drive it: open or
// closed, the spins left and the series' win. It lives with the machine because the machine fills it
// at entry and after every free spin while the screens above draw it; a screen that shows the box
// derives from it and plays its animations from the hooks.
class FreeSpinBox {
public:
    virtual ~FreeSpinBox() = default;

    // Opens the box when it is closed and shows the two numbers; with no spin left the box closes
    // itself (the screen runs that shrink and ends it with forceCloseBox).
    virtual void setSpinLeft(int spinsLeft, int win);
    // Closes an open box at once and forgets its numbers; nothing when it is closed.
    virtual void forceCloseBox();

    bool isShown() const { return shown; }
    int getSpinsLeft() const { return spinsLeft_; }
    int getWin() const { return win_; }
    // The box pulsed on the last setSpinLeft (it was open and a number grew).
    bool didPulse() const { return pulsed_; }
    // The last setSpinLeft left the box to close itself.
    bool isClosing() const { return closing_; }

protected:
    bool shown = false;

private:
    int spinsLeft_ = 0;
    int win_ = 0;
    bool pulsed_ = false;
    bool closing_ = false;
};
