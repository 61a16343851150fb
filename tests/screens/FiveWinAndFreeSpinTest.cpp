// The five-of-a-kind and free-spin overlays: when each closes by itself, what the five-of-a-kind
// overlay puts on the screen first, and that each resumes the presentation once.
#include <gtest/gtest.h>

#include "machine/view/FreeSpinBox.h"
#include "platform/scene/LayerColor.h"
#include "platform/testing/EngineDriver.h"
#include "screens/FiveWinDialog.h"
#include "screens/FreeSpinDialog.h"
#include "tests/screens/support/OverlayFixture.h"

namespace {

namespace t = engine::testing;

class FiveWinAndFreeSpinTest : public lvtest::OverlayFixture {
protected:
    // Valid only after makeMachine(), which sets up the screen. Null if the member holds another
    // kind of dialog.
    FiveWinDialog* fiveWin() { return dynamic_cast<FiveWinDialog*>(screen->fiveOfAKindDialog); }
    FreeSpinDialog* freeSpin() { return dynamic_cast<FreeSpinDialog*>(screen->freeSpinDialog); }

    // Steps frame by frame until the dialog starts closing; the seconds that took.
    static double secondsToDismissal(PlaneDialog* dialog, double limit = 3) {
        // If the dialog does not close, the result is about the limit, which the callers'
        // comparisons then reject.
        const double start = now();
        while (!dialog->isDismissing() && now() < start + limit) t::stepFrames(1);
        return now() - start;
    }
};

TEST_F(FiveWinAndFreeSpinTest, FiveOfAKindClosesAsItsAnimationEndsAndShowsTheResultFirst) {
    struct Case {
        double animation;
        double closingAfter;  // d - 0.3 s, d at least 0.31 s
    };
    // 1.0 s closes after 1.0 - 0.3 = 0.7 s. 0.2 s is raised to 0.31 s and closes after 0.01 s,
    // just like 0.31 s itself, which sits on the bound.
    for (const Case c : {Case{1.0, 0.7}, Case{0.2, 0.01}, Case{0.31, 0.01}}) {
        SCOPED_TRACE(c.animation);
        // Each round writes the same path with another length. A cached skeleton would keep the
        // length of the round before.
        engine::SkeletonAnimation::purgeCache();
        lvtest::ScratchFolder folder;
        engine::FileUtils::getInstance()->addSearchPath(folder.path(), true);
        // The only key of the animation lies at c.animation, so that time is its length.
        folder.write("game/all/5lian/5ofakind.json",
                     R"({"animations":{"animation":{"bones":{"a":{"rotate":[{"time":)" + std::to_string(c.animation) + "}]}}}}}");
        folder.write("game/all/5lian/5ofakind.atlas", "page.png\n");
        makeMachine();
        FiveWinDialog* dialog = fiveWin();
        ASSERT_NE(dialog, nullptr);

        audio();
        dialog->show();
        const auto opening = audio();
        EXPECT_TRUE(played(opening, "music.pause"));
        EXPECT_TRUE(played(opening, "effect.play five_kind.mp3"));
        EXPECT_EQ(dialog->getAnimation()->getCurrent(0)->getAnimationName(), "animation");
        // Opening the overlay must leave the screen's win alone; it is written when the overlay
        // starts to close.
        EXPECT_EQ(screen->results, 0);

        EXPECT_NEAR(secondsToDismissal(dialog), c.closingAfter, 0.02);
        EXPECT_EQ(screen->results, 1) << "the total win is on screen before the presentation goes on";
        // The order matters: the result is on screen first, and the presentation resumes only
        // after the fade.
        EXPECT_EQ(resumes(), 0);
        const double closing = now();
        while (dialog->getParent() && now() < closing + 1) t::stepFrames(1);
        EXPECT_NEAR(now() - closing, FiveWinDialog::kFadeTime, 0.02) << "after the mask's fade";
        EXPECT_EQ(dialog->getMask()->getOpacity(), 0);
        EXPECT_EQ(resumes(), 1);
        EXPECT_TRUE(played(audio(), "music.resume"));
        EXPECT_FALSE(dialog->getAnimation()->isVisible());
        // The finished animation is taken off its track as well as hidden.
        EXPECT_EQ(dialog->getAnimation()->getCurrent(0), nullptr);
        t::stepSeconds(1);
        EXPECT_EQ(resumes(), 1);
        // Takes this round's machine off the scene before the next round makes its own.
        control->removeFromParent();
    }
}

TEST_F(FiveWinAndFreeSpinTest, FiveOfAKindLeavesTheMusicAloneWithEffectsOffAndShowsOnce) {
    MusicPlayer::EffectEnabled = false;
    makeMachine();
    FiveWinDialog* dialog = fiveWin();
    dialog->dismiss();
    // Emptied once before both shows, so the check below covers the two together.
    audio();
    dialog->show();
    t::stepSeconds(0.2);
    dialog->show();
    EXPECT_FALSE(played(audio(), "music.pause"));
    // A length of 1 s closes after 0.7 s, and 0.2 s have passed. Had the second show() started
    // over, 0.7 s would be left.
    EXPECT_NEAR(secondsToDismissal(dialog), 0.5, 0.02) << "one opening: a missing animation plays 1 s";
    t::stepSeconds(0.4);
    EXPECT_EQ(resumes(), 1);
}

TEST_F(FiveWinAndFreeSpinTest, TheFreeSpinAnnouncementClosesTwoFramesAfterItsAnimation) {
    writeSkeleton("game/all/freespin/freespin.json", "game/all/freespin/freespin.atlas", {{"animation", 0.5}});
    makeMachine();
    FreeSpinDialog* dialog = freeSpin();
    ASSERT_NE(dialog, nullptr);
    audio();
    dialog->show();
    EXPECT_TRUE(played(audio(), "effect.play freespin.mp3"));
    EXPECT_FALSE(dialog->getMask()->isVisible()) << "the machine stays in sight";
    EXPECT_EQ(dialog->getMask()->getOpacity(), 0);

    // The full length of the animation: the 0.3 s that five of a kind takes off do not apply here.
    EXPECT_NEAR(secondsToDismissal(dialog), 0.5, 0.02);
    // Checks before each step, so a resume that comes a frame early is caught together with its
    // frame number.
    for (int frame = 1; frame <= FreeSpinDialog::kCloseFrames; ++frame) {
        EXPECT_EQ(resumes(), 0) << frame;
        t::stepFrames(1);
    }
    // One frame beyond kCloseFrames, in which the dialog leaves the screen and the presentation
    // resumes.
    t::stepFrames(1);
    EXPECT_EQ(resumes(), 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(dialog->getAnimation()->isVisible());

    // The next announcement of the visit plays the same animation from its start.
    engine::SkeletonAnimation* first = dialog->getAnimation();
    dialog->show();
    EXPECT_EQ(dialog->getAnimation(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FLOAT_EQ(first->getCurrent(0)->getTrackTime(), 0.0f);
    EXPECT_NEAR(secondsToDismissal(dialog), 0.5, 0.02);
    // The same frames as in the first closing, including the extra one.
    t::stepFrames(FreeSpinDialog::kCloseFrames + 1);
    EXPECT_EQ(resumes(), 2);
}

TEST_F(FiveWinAndFreeSpinTest, TheScreenKeepsItsFreeSpinBoxAboveItsButtons) {
    makeMachine();
    ASSERT_NE(screen->freeSpinBox, nullptr);
    EXPECT_EQ(screen->freeSpinBox->getParent(), screen);
    EXPECT_EQ(screen->freeSpinBox->getLocalZOrder(), 102);
    // A count of spins left is enough to make the box's root visible.
    screen->freeSpinBox->setSpinLeft(8, 0);
    EXPECT_TRUE(screen->freeSpinBox->getRoot()->isVisible());
}

}  // namespace
