// The win celebrations on a machine screen: what sets the five apart, how long a count lasts, and
// the timeline of one celebration from its opening to the after-dismiss callback.
#include <gtest/gtest.h>

#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/text/TextSprite.h"
#include "platform/labels/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/MenuItem.h"
#include "platform/testing/EngineDriver.h"
#include "screens/AquariumSpecialWin.h"
#include "screens/BigWinDialog.h"
#include "screens/FruitSpecialWinDialog.h"
#include "screens/JackpotDialog.h"
#include "screens/MegaWinDialog.h"
#include "tests/screens/support/OverlayFixture.h"

namespace {

namespace t = engine::testing;

// One column of the celebrations' table, as the design gives it.
struct Expected {
    // Compared with the dialog's own getName(), and with "AquariumSpecialWin" in checkAgainst to
    // choose the wait before the closing animation.
    const char* name;
    std::string json;  // skeleton N's file, "%d" for N
    std::string atlas;
    // Names on track 0 of skeletons 1, 2 and 3: the opening, the looping middle and the closing.
    // The jackpot uses one name for all three.
    const char* animations[3];
    const char* sound;
    // True when the music pauses even with effects off. Where it is false, the pause depends on
    // MusicPlayer::EffectEnabled.
    bool pausesMusicAlways;
    float scale;
    // Both the opacity the dialog announces and the one its mask must reach once it has faded in.
    int mask;
    float counterY, shareY, tapY;
    // The one entry a tap on the share button must add to shares, compared as a whole.
    const char* shareText;
    // Whether gold rains while the dialog is shown. checkAgainst also reads this flag to wait out
    // the jackpot's longer count, so a second celebration with a waterfall would get the 2.02 s
    // wait too.
    bool waterfall;
};

const Expected kBig{"BigWinDialog",      "game/all/bigwin/bigwin%d.json",
                    "game/all/bigwin/bigwin1.atlas", {"animation1", "animation2", "animation3"},
                    "big_win",           false,
                    1.3f,                160,
                    -80,                 -160,
                    -210,                "Bigwin",
                    false};
const Expected kMega{"MegaWinDialog",     "game/all/megawin/megawin%d.json",
                     "game/all/megawin/megawin1.atlas", {"animation1", "animation2", "animation3"},
                     "mega_win",          false,
                     1.1f,                160,
                     -102,                -210,
                     -260,                "Megawin",
                     false};
// The only column that pauses the music regardless of effects and the only one with a waterfall.
const Expected kJackpot{"JackpotDialog",     "game/all/jackpot/jackpot%d.json",
                        "game/all/jackpot/jackpot1.atlas", {"animation", "animation", "animation"},
                        "jack_pot",          true,
                        1.0f,                160,
                        -155,                -230,
                        -280,                "Jackpot",
                        true};
const Expected kAquarium{"AquariumSpecialWin", "game/all/specialwin/special_win%d.json",
                         "game/all/specialwin/special_win.atlas", {"animation1", "animation2", "animation3"},
                         "specialwin",         false,
                         1.0f,                 160,
                         -84,                  -210,
                         -260,                 "Aquarium",
                         false};
// Shares its folder and sound with the aquarium. Apart from its files and names, it differs from
// it by the darker mask and the higher counter.
const Expected kFruit{"FruitSpecialWinDialog", "game/all/specialwin/fruitswin%d.json",
                      "game/all/specialwin/fruitswin1.atlas", {"animation1", "animation2", "animation3"},
                      "specialwin",            false,
                      1.0f,                    180,
                      -70,                     -210,
                      -260,                    "Fruit",
                      false};

// Fills in the skeleton's number: "game/all/bigwin/bigwin%d.json" with 2 gives
// "game/all/bigwin/bigwin2.json". The pattern must hold "%d", because replace() throws
// std::out_of_range when find() comes back empty-handed.
std::string nth(const std::string& pattern, int n) {
    std::string file = pattern;
    file.replace(file.find("%d"), 2, std::to_string(n));
    return file;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Null both for a missing skeleton and for one with nothing on track 0, so callers that
// dereference the result need a skeleton that is playing.
const engine::TrackEntry* track(engine::SkeletonAnimation* skeleton) { return skeleton ? skeleton->getCurrent(0) : nullptr; }

// Turns "nothing plays" into an empty string, which lets a test compare names without a null check
// of its own.
std::string playing(engine::SkeletonAnimation* skeleton) {
    const engine::TrackEntry* entry = track(skeleton);
    return entry ? entry->getAnimationName() : "";
}

class CelebrationTest : public lvtest::OverlayFixture {
protected:
    // Steps until the count has started (ready), at most `seconds`.
    template <class D>
    void stepToCount(D* dialog, double seconds = 3) {
        // The deadline bounds the loop: a count that does not start fails the assertion below
        // instead of hanging the run.
        const double end = now() + seconds;
        while (!dialog->isReady() && now() < end) t::stepFrames(1);
        // A fatal failure here returns from this helper only. The calling test carries on, so its
        // later expectations may fail as well.
        ASSERT_TRUE(dialog->isReady());
    }
    // Steps until the dialog has left the screen, at most `seconds`.
    static void stepToClose(DialogDelegate* dialog, double seconds = 5) {
        const double end = now() + seconds;
        while (dialog->getParent() && now() < end) t::stepFrames(1);
        ASSERT_EQ(dialog->getParent(), nullptr);
    }
    // One fixed point, for taps meant for the dialog as a whole. Buttons are tapped with tapNode
    // instead.
    static void tapScreen() { t::tap(engine::Vec2(480, 320)); }

    // Shows the celebration twice, with effects on and off, and checks it against its column.
    template <class D>
    void checkAgainst(DialogDelegate* member, const Expected& e) {
        SCOPED_TRACE(e.name);
        // The screen holds its overlays as base pointers. The cast proves the kind and opens up
        // the skeletons, counter and buttons read below.
        D* dialog = dynamic_cast<D*>(member);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), e.name);
        // Both rounds use the same dialog object, so the second one also proves that a closed
        // celebration can be shown again in full.
        for (bool effects : {true, false}) {
            SCOPED_TRACE(effects ? "effects on" : "effects off");
            MusicPlayer::EffectEnabled = effects;
            // resumes() keeps adding up over the shows of a test, so each round measures from its
            // own start.
            const int resumed = resumes();
            // Taken and dropped, so that the log read after show() holds what the opening caused
            // and nothing from earlier.
            audio();
            dialog->show();
            const auto opening = audio();
            // With effects on, all five pause the music. With effects off, the jackpot alone does.
            EXPECT_EQ(played(opening, "music.pause"), effects || e.pausesMusicAlways);
            EXPECT_EQ(played(opening, std::string("effect.play ") + e.sound + ".mp3"), effects);
            EXPECT_EQ(AllFlyingManager::getInstance()->getFlyingGold()->isRaining(), e.waterfall);
            EXPECT_EQ(playing(dialog->getSkeleton(1)), e.animations[0]);

            EXPECT_FLOAT_EQ(dialog->getContentNode()->getScale(), e.scale);
            EXPECT_EQ(dialog->getMaskOpacity(), e.mask);
            EXPECT_EQ(dialog->getCounter()->getPosition(), engine::Vec2(0, e.counterY));
            EXPECT_EQ(dialog->getShareButton()->getPosition(), engine::Vec2(0, e.shareY));
            EXPECT_EQ(dialog->getTapLabel()->getPosition(), engine::Vec2(0, e.tapY));
            // The mask fades over getAnimationTime(). The extra 0.02 s lets the last step of the
            // fade run before the opacity is read.
            t::stepSeconds(dialog->getAnimationTime() + 0.02);
            EXPECT_EQ(dialog->getMask()->getOpacity(), e.mask) << "the mask has faded in";

            stepToCount(dialog);
            EXPECT_EQ(playing(dialog->getSkeleton(2)), e.animations[1]);
            // The middle has to loop because a count can outlast it: 3.75 s against an animation
            // of 1 s in the timeline tests below.
            EXPECT_TRUE(track(dialog->getSkeleton(2))->getLoop());
            // A win below the bet counts for a moment only, the jackpot for 2 s.
            t::stepSeconds(e.waterfall ? 2.02 : 0.02);
            // The share button appears only when the count is over, so the tap below depends on
            // this.
            ASSERT_TRUE(dialog->isCountFinished());
            shares.clear();
            t::tapNode(dialog->getShareButton());
            EXPECT_EQ(shares, std::vector<std::string>{e.shareText});
            // A share closes the dialog about 0.3 s after the tap.
            // ShareClosesShortlyAfterWhateverItDoes checks both sides of that moment.
            t::stepSeconds(0.31);
            ASSERT_TRUE(dialog->isDismissing());
            // Starting to close ends the rain, without waiting for the dialog to leave the screen.
            EXPECT_FALSE(AllFlyingManager::getInstance()->getFlyingGold()->isRaining());
            // Expected even in the rounds where the opening did not pause the music, such as the
            // big win with effects off.
            EXPECT_TRUE(played(audio(), "music.resume"));
            // The aquarium starts its closing animation at once, the others after a pause of 0.5
            // s. The std::string makes this a comparison of text; two plain char pointers would be
            // compared by address.
            t::stepSeconds(e.name == std::string("AquariumSpecialWin") ? 0.02 : 0.52);
            EXPECT_EQ(playing(dialog->getSkeleton(3)), e.animations[2]);
            stepToClose(dialog);
            // Exactly one more than at the start of the round, whichever way the music and effects
            // were set.
            EXPECT_EQ(resumes(), resumed + 1);
        }
        // Read after both rounds, when all three skeletons have been through a show.
        const auto requested = engine::AssetPolicy::getInstance()->getRequested("skeleton");
        for (int n = 1; n <= 3; ++n) EXPECT_TRUE(contains(requested, nth(e.json, n))) << nth(e.json, n);
        EXPECT_TRUE(contains(engine::AssetPolicy::getInstance()->getRequested("atlas"), e.atlas));
    }
};

TEST_F(CelebrationTest, TheFiveCelebrationsDifferOnlyByTheirTable) {
    reply->spinWin = 40;  // below the total bet: the count is over at once
    makeMachine();
    // All five run on one machine in turn, so each must have left the screen and stopped its rain
    // before the next one opens.
    checkAgainst<BigWinDialog>(screen->bigWinDialog, kBig);
    checkAgainst<MegaWinDialog>(screen->megaWinDialog, kMega);
    checkAgainst<JackpotDialog>(screen->jackpotDialog, kJackpot);
    checkAgainst<AquariumSpecialWin>(screen->specialWinDialog, kAquarium);
    checkAgainst<FruitSpecialWinDialog>(screen->fruitSpecialDialog, kFruit);
}

TEST_F(CelebrationTest, ACountLastsByTheRatioOfTheWinToTheTotalBet) {
    struct Case {
        int win, totalBet;
        // Seconds expected of the four ordinary celebrations, and of the jackpot. In each row the
        // jackpot's value is the larger of big and 2.
        float big, jackpot;
    };
    // The ratio is a whole number: 50 / 100 gives 0 and the shortest count, not half a step. A bet
    // of zero or less skips the division and yields 1 s. The last win still fits a 32-bit int.
    const Case cases[] = {
        {1500, 100, 3.75f, 3.75f},  // ratio 15
        {50, 100, 0.001f, 2.0f},    // ratio 0
        {500, 100, 1.5f, 2.0f},     // ratio 5: the jackpot counts at least 2 s
        {500, 0, 1.0f, 2.0f},       // no bet to divide by
        {500, -5, 1.0f, 2.0f},
        {2000000000, 1, 9.0f, 9.0f},  // above the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.win) + " / " + std::to_string(c.totalBet));
        EXPECT_FLOAT_EQ(BigWinDialog::countDuration(c.win, c.totalBet), c.big);
        EXPECT_FLOAT_EQ(MegaWinDialog::countDuration(c.win, c.totalBet), c.big);
        EXPECT_FLOAT_EQ(AquariumSpecialWin::countDuration(c.win, c.totalBet), c.big);
        EXPECT_FLOAT_EQ(FruitSpecialWinDialog::countDuration(c.win, c.totalBet), c.big);
        EXPECT_FLOAT_EQ(JackpotDialog::countDuration(c.win, c.totalBet), c.jackpot);
    }
}

// The big win's art: an opening of 0.6 s, a middle of 1 s and a closing of 1.2 s.
class CelebrationTimelineTest : public CelebrationTest {
protected:
    // The art is in place before the machine and its dialogs exist, so it is found whenever they
    // load it. A fatal failure in here keeps the test body from running, which is why the tests
    // use dialog without checking it.
    void SetUp() override {
        CelebrationTest::SetUp();
        writeSkeleton("game/all/bigwin/bigwin1.json", "game/all/bigwin/bigwin1.atlas", {{"animation1", 0.6}});
        writeSkeleton("game/all/bigwin/bigwin2.json", "game/all/bigwin/bigwin1.atlas", {{"animation2", 1.0}});
        writeSkeleton("game/all/bigwin/bigwin3.json", "game/all/bigwin/bigwin1.atlas", {{"animation3", 1.2}});
        // Counts for 3.75 s, the same as the ratio of 15 in the table above.
        reply->spinWin = 1500;
        makeMachine();
        dialog = dynamic_cast<BigWinDialog*>(screen->bigWinDialog);
        ASSERT_NE(dialog, nullptr);
    }
    BigWinDialog* dialog = nullptr;
};

// Times from show(): the tap at 0.3 s falls into the opening, 0.66 s is past its end at 0.6 s but
// before the count at 0.7 s, and 0.74 s is inside the count.
TEST_F(CelebrationTimelineTest, FromTheOpeningThroughATappedCountToTheClose) {
    dialog->show();
    EXPECT_FLOAT_EQ(dialog->getAnimationTime(), 0.6f) << "half of the closing animation";
    EXPECT_FALSE(dialog->getCounter()->isVisible());
    EXPECT_FALSE(dialog->getShareButton()->isVisible());

    t::stepSeconds(0.3);
    // This tap must be dropped, not kept for later: the count that follows still has to start from
    // its beginning.
    tapScreen();
    EXPECT_FALSE(dialog->isReady()) << "the opening cannot be skipped";
    EXPECT_FALSE(dialog->isCountFinished());
    EXPECT_FALSE(dialog->isDismissing());

    t::stepSeconds(0.36);
    EXPECT_FALSE(dialog->isReady()) << "the count waits 0.1 s after the opening";
    t::stepSeconds(0.08);
    ASSERT_TRUE(dialog->isReady());
    EXPECT_TRUE(dialog->getCounter()->isVisible());
    EXPECT_FALSE(dialog->getSkeleton(1)->isVisible());
    EXPECT_TRUE(dialog->getSkeleton(2)->isVisible());

    // 0.8 s into a count of 3.75 s, so the counter shows neither its first nor its last value.
    t::stepSeconds(0.8);
    const std::string midway = dialog->getCounter()->getString();
    EXPECT_NE(midway, "0");
    EXPECT_NE(midway, "1,500");
    // The screen's own counter waits for the end of the count and must not be touched while it
    // runs.
    EXPECT_EQ(screen->results, 0);
    tapScreen();
    // isReady() drops again here: it marks the running count, not the open dialog.
    EXPECT_FALSE(dialog->isReady());
    EXPECT_TRUE(dialog->isCountFinished());
    EXPECT_EQ(dialog->getCounter()->getString(), "1,500");
    EXPECT_TRUE(dialog->getShareButton()->isVisible());
    EXPECT_TRUE(dialog->getTapLabel()->isVisible());
    EXPECT_EQ(screen->results, 1) << "the screen's counter shows the total win";
    // The automatic close is measured from this moment, through the two blink checks below.
    const double tapped = now();
    // The label is near full opacity 0.8 s after the tap and nearly gone at 1.6 s.
    t::stepSeconds(0.8);
    EXPECT_GT(dialog->getTapLabel()->getOpacity(), 240) << "the tap label blinks";
    t::stepSeconds(0.8);
    EXPECT_LT(dialog->getTapLabel()->getOpacity(), 50);

    // Must come before the dismissal, since ratePrompts is read right after it. The loop below
    // then waits out the remaining 2.4 s of the 4 s.
    seedRatingDraw();
    while (!dialog->isDismissing() && now() < tapped + 5) t::stepFrames(1);
    ASSERT_TRUE(dialog->isDismissing());
    EXPECT_NEAR(now() - tapped, 4.0, 0.02) << "4 s after the count ended";
    EXPECT_EQ(ratePrompts, 1) << "the top bar may ask for a rating";
    EXPECT_FALSE(dialog->getShareButton()->isVisible());
    EXPECT_FALSE(dialog->getTapLabel()->isVisible());
    const double closing = now();
    // Kept for comparison, so the shrinking is judged against the counter's own scale and not
    // against 1.
    const float counterScale = dialog->getCounter()->getScale();

    t::stepSeconds(0.48);
    EXPECT_FALSE(dialog->getSkeleton(3)->isVisible()) << "a pause of 0.5 s first";
    t::stepSeconds(0.04);
    EXPECT_TRUE(dialog->getSkeleton(3)->isVisible());
    EXPECT_FALSE(dialog->getSkeleton(2)->isVisible());
    EXPECT_EQ(playing(dialog->getSkeleton(3)), "animation3");
    // Now 0.96 s after the dismissal. The shrinking begins at 0.5 + 0.8 x 0.6 = 0.98 s, so the
    // scale is still untouched; the next step reaches 1.06 s.
    t::stepSeconds(0.44);
    EXPECT_FLOAT_EQ(dialog->getCounter()->getScale(), counterScale) << "the counter shrinks 0.8 x 0.6 s into the closing";
    t::stepSeconds(0.1);
    EXPECT_LT(dialog->getCounter()->getScale(), counterScale);

    stepToClose(dialog);
    EXPECT_NEAR(now() - closing, 0.5 + 1.2, 0.05);
    EXPECT_EQ(resumes(), 1);
    // Longer than the 4 s of the automatic close, so a timer left running would show up as a
    // second resume.
    t::stepSeconds(5);
    EXPECT_EQ(resumes(), 1) << "once per closing";
    dialog->dismiss();
    EXPECT_EQ(dialog->getParent(), nullptr) << "nothing to close";
}

TEST_F(CelebrationTimelineTest, AnUntouchedCountEndsByItselfAndASecondTapClosesAtOnce) {
    dialog->show();
    stepToCount(dialog);
    const double counting = now();
    while (!dialog->isCountFinished() && now() < counting + 5) t::stepFrames(1);
    EXPECT_NEAR(now() - counting, 3.75, 0.05);
    EXPECT_EQ(dialog->getCounter()->getString(), "1,500");
    EXPECT_EQ(screen->results, 1);
    // Well inside the 4 s of the automatic close, so the dismissal below can only come from the
    // tap.
    t::stepSeconds(1);
    tapScreen();
    EXPECT_TRUE(dialog->isDismissing());
    stepToClose(dialog);
    EXPECT_EQ(resumes(), 1);
}

TEST_F(CelebrationTimelineTest, ShareClosesShortlyAfterWhateverItDoes) {
    CelebrationShare::captureScreenAndShare = nullptr;  // sharing not there: the close still comes
    dialog->show();
    stepToCount(dialog);
    // Ends the count, which brings up the share button.
    tapScreen();
    audio();
    t::tapNode(dialog->getShareButton());
    EXPECT_TRUE(played(audio(), "effect.play click.mp3"));
    // Gone from the tap on, while the dismissal itself is still about 0.3 s away.
    EXPECT_FALSE(dialog->getShareButton()->isVisible());
    EXPECT_FALSE(dialog->getTapLabel()->isVisible());
    t::stepSeconds(0.28);
    EXPECT_FALSE(dialog->isDismissing());
    t::stepSeconds(0.04);
    EXPECT_TRUE(dialog->isDismissing());
    stepToClose(dialog);
    EXPECT_EQ(resumes(), 1);
}

TEST_F(CelebrationTimelineTest, ShowWhileShownDoesNothingAndTheNextCelebrationReusesTheSkeletons) {
    // Called before the first show(), when the dialog has no parent.
    dialog->dismiss();
    EXPECT_EQ(resumes(), 0) << "closing a closed dialog does nothing";
    dialog->show();
    t::stepSeconds(0.3);
    // Drops the first opening's sound, so that finding it afterwards would mean a second opening.
    audio();
    dialog->show();
    EXPECT_FALSE(played(audio(), "effect.play big_win.mp3")) << "one opening";
    // Still at 0.3 s: the second show() did not restart the animation either.
    EXPECT_NEAR(track(dialog->getSkeleton(1))->getTrackTime(), 0.3, 0.02);

    std::array<engine::SkeletonAnimation*, 3> first{};
    for (int n = 1; n <= 3; ++n) first[static_cast<std::size_t>(n - 1)] = dialog->getSkeleton(n);
    stepToCount(dialog);
    // The first tap ends the count, the second closes the dialog.
    tapScreen();
    tapScreen();
    stepToClose(dialog);

    // The reply changes between the shows, so the dialog has to read the win anew each time it
    // opens.
    reply->spinWin = 3000;
    dialog->show();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(dialog->getSkeleton(n), first[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(playing(dialog->getSkeleton(1)), "animation1");
    // Because the skeletons are reused, each show must rewind the opening and undo the visibility
    // left by the last closing.
    EXPECT_FLOAT_EQ(track(dialog->getSkeleton(1))->getTrackTime(), 0.0f);
    EXPECT_TRUE(dialog->getSkeleton(1)->isVisible());
    EXPECT_FALSE(dialog->getSkeleton(3)->isVisible());
    EXPECT_FALSE(dialog->getCounter()->isVisible());
    EXPECT_EQ(dialog->getWin(), 3000);
    stepToCount(dialog);
    tapScreen();
    EXPECT_EQ(dialog->getCounter()->getString(), "3,000");
}

TEST_F(CelebrationTest, TheAquariumClosesWithoutAPause) {
    makeMachine();
    auto* aquarium = dynamic_cast<AquariumSpecialWin*>(screen->specialWinDialog);
    auto* big = dynamic_cast<BigWinDialog*>(screen->bigWinDialog);
    aquarium->show();
    // Both are open together and dismissed in the same frame, so any difference afterwards comes
    // from the dialogs themselves.
    big->show();
    t::stepSeconds(1.5);
    aquarium->dismiss();
    big->dismiss();
    EXPECT_EQ(playing(aquarium->getSkeleton(3)), "animation3");
    EXPECT_TRUE(aquarium->getSkeleton(3)->isVisible());
    // Empty because the big win is still in its pause and its third skeleton has nothing on track
    // 0 yet.
    EXPECT_EQ(playing(big->getSkeleton(3)), "");
    stepToClose(aquarium, 1.1);
    // The limits add up: the big win has the time the aquarium took to leave plus 0.6 s, enough
    // for its longer way out by 0.5 s.
    stepToClose(big, 0.6);
    EXPECT_EQ(resumes(), 2);
}

TEST_F(CelebrationTest, ArtWithoutTheNamedAnimationsStillCountsAndCloses) {
    for (int n = 1; n <= 3; ++n) {
        // The files load, but none of them holds animation1, animation2 or animation3.
        writeSkeleton(nth("game/all/megawin/megawin%d.json", n), "game/all/megawin/megawin1.atlas", {{"idle", 2.0}});
    }
    reply->spinWin = 2500;
    makeMachine();
    auto* mega = dynamic_cast<MegaWinDialog*>(screen->megaWinDialog);
    mega->show();
    // A missing opening takes no time, which leaves the 0.1 s before the count.
    t::stepSeconds(0.15);
    ASSERT_TRUE(mega->isReady()) << "an opening that cannot play is over at once";
    tapScreen();
    tapScreen();
    // The missing closing adds nothing either, so little more than the pause of 0.5 s remains.
    stepToClose(mega, 0.6);
    EXPECT_EQ(resumes(), 1);
    EXPECT_EQ(screen->results, 1);
}

}  // namespace
