// The free-spin box as the machine drives it: opening, the badge of venues 0 and 7, the close after
// the last spin, the forced close and a box that was never built.
#include <gtest/gtest.h>

#include "core/text/TextSprite.h"
#include "core/widgets/LabelAtlasExtended.h"
#include "machine/catalog/SceneType.h"
#include "machine/view/FreeSpinBox.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace t = engine::testing;

// The venue index outlives a test, so it is saved before the first box is made and restored before
// the scene fixture is torn down.
class FreeSpinBoxTest : public lvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SystemLog::setCapturing(true);
        venueBefore = SceneType::getCurrentIndex();
    }
    void TearDown() override {
        SceneType::setCurrentIndex(venueBefore);
        engine::SystemLog::takeCaptured();
        engine::SystemLog::setCapturing(false);
        SceneFixture::TearDown();
    }
    // The venue has to be set before create(), since it decides whether the box gets a badge. The
    // check on the result is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    FreeSpinBox* makeBox(int venue) {
        SceneType::setCurrentIndex(venue);
        FreeSpinBox* box = FreeSpinBox::create();
        EXPECT_NE(box, nullptr);
        scene->addChild(box, FreeSpinBox::kZOrder);
        return box;
    }
    static bool rootShown(const FreeSpinBox* box) { return box->getRoot()->isVisible(); }

    int venueBefore = -1;
};

TEST_F(FreeSpinBoxTest, OpensAndPopsItsBadgeOnlyInTheVenuesThatHaveOne) {
    // The expected numbers hold for a venue with the badge; elsewhere the last numbers stay 0.
    // After the opening they are still 0 and 0, so (9, 1250) pops, (8, 1250) has fewer spins and
    // the same win and does not, and (12, 1250) pops through the spins alone.
    struct Step {
        int spins, win;
        bool pulse;  // in a venue with the badge
        int lastSpins, lastWin;
    };
    // The first call opens the box and compares nothing; later calls pop the badge when a number grew.
    const Step steps[] = {
        {10, 0, false, 0, 0},
        {9, 1250, true, 9, 1250},
        {8, 1250, false, 8, 1250},
        {12, 1250, true, 12, 1250},
    };
    for (int venue : {0, 7, 3}) {
        SCOPED_TRACE(venue);
        const bool badge = venue != 3;
        FreeSpinBox* box = makeBox(venue);
        EXPECT_EQ(box->getBadge() != nullptr, badge);
        EXPECT_FALSE(rootShown(box));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.spins);
            box->setSpinLeft(s.spins, s.win);
            EXPECT_TRUE(box->isShown());
            EXPECT_TRUE(rootShown(box));
            EXPECT_EQ(box->getSpinsLabel()->getString(), std::to_string(s.spins));
            EXPECT_EQ(box->getWinLabel()->getString(), s.win ? "1,250" : "0");
            EXPECT_EQ(box->didPulse(), badge && s.pulse);
            EXPECT_EQ(box->getLastSpins(), badge ? s.lastSpins : 0);
            EXPECT_EQ(box->getLastWin(), badge ? s.lastWin : 0);
            const engine::TrackEntry* loop = box->getBoxAnimation()->getCurrent(0);
            ASSERT_NE(loop, nullptr);
            EXPECT_EQ(loop->getAnimationName(), "animation");
            EXPECT_TRUE(loop->getLoop());
            // Lets a pop run out before the next call, so that one step's animation cannot reach
            // into the next.
            t::stepSeconds(1.0);
        }
        // The last call left 12 spins, so 13 is a rise and pops the badge even though the win
        // stays at 1250.
        if (badge) {
            // The pop: up to 1.3 on a back-out curve, three turns, back to 1.
            box->setSpinLeft(13, 1250);
            t::stepSeconds(0.16 + 0.04);
            EXPECT_GT(box->getBadge()->getScale(), 1.2f);
            EXPECT_GT(box->getBadge()->getRotation(), 0.0f);
            t::stepSeconds(0.5);
            EXPECT_FLOAT_EQ(box->getBadge()->getScale(), 1.0f);
            // Three turns are 1080 degrees, yet the badge must end near 0, so that no rotation is
            // left over for the next pop.
            EXPECT_NEAR(box->getBadge()->getRotation(), 0.0f, 1e-3);
        }
        box->removeFromParent();
    }
}

TEST_F(FreeSpinBoxTest, TheLastSpinClosesTheBoxOneAndAHalfSecondsLater) {
    FreeSpinBox* box = makeBox(0);
    box->setSpinLeft(0, 4321);
    EXPECT_TRUE(box->isShown()) << "a closed box opens even with no spin left";
    EXPECT_EQ(box->getSpinsLabel()->getString(), "0");
    EXPECT_EQ(box->getWinLabel()->getString(), "4,321");
    // The steps add up to 1.4, 1.48 and 1.52 s, which puts the close between the last two, around
    // 1.5 s.
    t::stepSeconds(1.4);
    EXPECT_TRUE(box->isShown());
    EXPECT_LT(box->getRoot()->getScale(), 1.0f) << "it shrinks after waiting 1 s";
    t::stepSeconds(0.08);
    EXPECT_TRUE(box->isShown());
    t::stepSeconds(0.04);
    EXPECT_FALSE(box->isShown());
    EXPECT_FALSE(rootShown(box));
    // Closing also clears the looping track, so the hidden box has no animation running.
    EXPECT_EQ(box->getBoxAnimation()->getCurrent(0), nullptr);
    EXPECT_EQ(box->getLastSpins(), 0);
    EXPECT_EQ(box->getLastWin(), 0);
}

TEST_F(FreeSpinBoxTest, SpinsLeftDuringTheClosingDoNotStopIt) {
    FreeSpinBox* box = makeBox(3);
    box->setSpinLeft(0, 10);
    t::stepSeconds(0.5);
    // The closing has run for 0.5 s here. With the next 1.1 s it reaches 1.6 s, past the 1.5 s a
    // close takes, and the five new spins have not held it open.
    box->setSpinLeft(5, 10);
    t::stepSeconds(1.1);
    EXPECT_FALSE(box->isShown());
}

TEST_F(FreeSpinBoxTest, AForcedCloseEndsAClosingAtOnceAndTheNextOpeningIsWhole) {
    FreeSpinBox* box = makeBox(7);
    box->forceCloseBox();
    EXPECT_FALSE(box->isShown()) << "closing a closed box does nothing";
    EXPECT_FALSE(rootShown(box));

    box->setSpinLeft(0, 300);
    t::stepSeconds(1.4);
    // The scale is kept from the middle of the shrink. A shrink that was still running would
    // change it within the next second, as the close would have ended 0.1 s later.
    const float shrunk = box->getRoot()->getScale();
    ASSERT_LT(shrunk, 1.0f);
    box->forceCloseBox();
    EXPECT_FALSE(box->isShown());
    EXPECT_FALSE(rootShown(box));
    t::stepSeconds(1.0);
    EXPECT_FLOAT_EQ(box->getRoot()->getScale(), shrunk) << "the shrink was cancelled";

    box->setSpinLeft(3, 20);
    EXPECT_TRUE(rootShown(box));
    // The forced close left the root at its shrunken scale, so the opening itself has to bring it
    // back to 1.
    EXPECT_FLOAT_EQ(box->getRoot()->getScale(), 1.0f);
    EXPECT_FALSE(box->didPulse()) << "a new run opens without a pop";
    // Longer than a whole close of 1.5 s: a close left over from the previous run would have
    // hidden the box by now.
    t::stepSeconds(2.0);
    EXPECT_TRUE(box->isShown());
}

TEST_F(FreeSpinBoxTest, ABoxThatWasNeverBuiltKeepsItsNumbers) {
    SceneType::setCurrentIndex(0);
    // Constructed directly and not through create(), so there are no nodes to update. The spins,
    // the win and the shown and closing states must still work without them.
    FreeSpinBox box;
    box.setSpinLeft(5, 0);
    box.setSpinLeft(4, 120);
    EXPECT_TRUE(box.isShown());
    EXPECT_EQ(box.getSpinsLeft(), 4);
    EXPECT_EQ(box.getWin(), 120);
    EXPECT_FALSE(box.didPulse()) << "no badge to pop";
    // No time is stepped after this, so the box stays in its closing state until the forced close
    // ends it and sets both numbers to 0.
    box.setSpinLeft(0, 300);
    EXPECT_TRUE(box.isClosing());
    box.forceCloseBox();
    EXPECT_FALSE(box.isShown());
    EXPECT_EQ(box.getSpinsLeft(), 0);
    EXPECT_EQ(box.getWin(), 0);
}

}  // namespace
