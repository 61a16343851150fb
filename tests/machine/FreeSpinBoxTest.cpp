// The free-spin counter's state as the machine drives it.
#include <gtest/gtest.h>

#include "machine/view/FreeSpinBox.h"

namespace {

TEST(FreeSpinBoxTest, OpensCountsPulsesAndCloses) {
    FreeSpinBox box;
    box.forceCloseBox();
    EXPECT_FALSE(box.isShown()) << "closing a closed box does nothing";

    struct Step {
        int spins, win;
        bool pulsed, closing;
    };
    const Step steps[] = {
        {5, 0, false, false},    // opens without a pulse
        {4, 120, true, false},   // the win grew
        {4, 120, false, false},  // nothing grew
        {7, 100, true, false},   // more spins awarded
        {0, 300, true, true},    // the last spin: the box closes itself
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.spins);
        box.setSpinLeft(s.spins, s.win);
        EXPECT_TRUE(box.isShown());
        EXPECT_EQ(box.getSpinsLeft(), s.spins);
        EXPECT_EQ(box.getWin(), s.win);
        EXPECT_EQ(box.didPulse(), s.pulsed);
        EXPECT_EQ(box.isClosing(), s.closing);
    }
    box.forceCloseBox();
    EXPECT_FALSE(box.isShown());
    EXPECT_EQ(box.getSpinsLeft(), 0);
    EXPECT_EQ(box.getWin(), 0);

    box.setSpinLeft(0, 50);
    EXPECT_TRUE(box.isShown()) << "a closed box opens even with no spin left";
    EXPECT_TRUE(box.isClosing());
    EXPECT_FALSE(box.didPulse());
}

}  // namespace
