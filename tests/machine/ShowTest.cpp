// The standard win presentation, step by step on the virtual clock: which states run, what the status
// line says, which dialogs open, when the balances settle and when the next free spin starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "machine/show/GeneralShowView.h"
#include "platform/log/SystemLog.h"
#include "tests/machine/support/ShowFixture.h"

namespace {

using lvtest::RecordingDialog;
using lvtest::dao::SpinResponse;
using State = GeneralShowImpl::State;
namespace t = engine::testing;

// One frame of the virtual clock. Steps happen on whole frames, so the timing checks allow two of
// them as tolerance.
constexpr double kFrame = 1.0 / 60;

// Tests here share one pattern: build the machine, shape a reply from result(), present it, then
// step the clock until a state or dialog appears. Nothing moves between those steps, so every
// expectation describes a known moment.
class ShowTest : public lvtest::ShowFixture {
protected:
    // The status texts from the first one that starts with `from` on.
    std::vector<std::string> textsFrom(const std::string& from) const {
        const auto& texts = screen->recordingInfo->texts;
        // rfind with position 0 matches only at the start of the text, which makes it a prefix
        // test. Without a match the result is empty, so callers check its size before they index
        // it.
        auto first = std::find_if(texts.begin(), texts.end(), [&](const std::string& s) { return s.rfind(from, 0) == 0; });
        return {first, texts.end()};
    }
    bool saidText(const std::string& text) const {
        const auto& texts = screen->recordingInfo->texts;
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Presents and closes every celebration dialog as it opens, until the balances are settled.
    std::vector<std::string> presentToSettlement(const boost::shared_ptr<SpinResponse>& r) {
        present(r);
        // The limit of ten rounds ends the loop if the balances never settle; the caller then sees
        // that through settled().
        for (int i = 0; i < 10 && !settled(); ++i) {
            // Waits for whichever comes first. An open dialog holds the presentation, so it has to
            // be closed before settlement can be reached.
            stepUntil([this] { return settled() || screen->openDialog() != nullptr; });
            if (RecordingDialog* dialog = screen->openDialog()) dialog->close();
        }
        return screen->dialogsShown();
    }
    float durationOf(int kind) const { return presentation->showView->durationOf(kind); }
    int ordinaryKind() const { return presentation->showView->ordinaryKind(); }
    void leaveMachine() {
        // Removal comes first and two frames run before the pointer is cleared. The tests that
        // loop over cases call this at the end of each round, so that the next build() starts with
        // a new machine.
        control->removeFromParent();
        t::stepFrames(2);
        control = nullptr;
    }
};

TEST_F(ShowTest, ALineWinOfFiveTimesTheBetSettlesAndThenShowsItsLinesInTurn) {
    build();
    auto r = result();
    r->spinWin = 1500;
    r->totalWin = 1500;
    r->lineWinInfo = {{3, 2, 3, 1500}};
    // Starts 1,500 short of the 20,000 expected later, so the check can tell that settlement
    // really wrote the balance.
    UserData::gold = 18500;
    present(r);
    EXPECT_TRUE(played("all_wins.mp3"));

    // The second argument of timeOf counts visits from 0, and a negative time means the visit has
    // not happened. Index 2 is the third turn of the loop: all lines, the single line, all lines
    // again.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 2) >= 0; }));
    const std::vector<int> expected = {0, 10, 20, 30, 40, 50, 52, 60, 70};
    const std::vector<int> states = presentation->states();
    ASSERT_GE(states.size(), expected.size());
    // Only the first nine states are compared, because the line loop keeps adding more for as long
    // as the clock runs.
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 9), expected);
    EXPECT_TRUE(screen->dialogsShown().empty());
    EXPECT_DOUBLE_EQ(UserData::gold, 20000);
    EXPECT_FALSE(presentation->balancePending);
    EXPECT_EQ(control->showsFinished, 1);
    EXPECT_EQ(screen->recordingWin->getString(), "1,500");

    const std::vector<std::string> loop = {"Total Win: 1,500", "Line:  3, Get: 1,500", "Total Win: 1,500"};
    const auto texts = textsFrom("Total Win: ");
    ASSERT_GE(texts.size(), loop.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), loop);
    // All lines for their highlight, a gap, the line alone for its highlight, a gap, all lines again.
    const double highlight = durationOf(ordinaryKind()) + GeneralShowView::kWaitExtra;
    EXPECT_NEAR(presentation->timeOf(State::kLineGap, 0) - presentation->timeOf(State::kLine, 0), highlight, 2 * kFrame);
    EXPECT_NEAR(presentation->timeOf(State::kLine, 1) - presentation->timeOf(State::kLineGap, 0), 0.5, 2 * kFrame);
    EXPECT_NEAR(presentation->timeOf(State::kLineGap, 1) - presentation->timeOf(State::kLine, 1), highlight, 2 * kFrame);
    EXPECT_NEAR(presentation->timeOf(State::kLine, 2) - presentation->timeOf(State::kLineGap, 1), 0.5, 2 * kFrame);
    EXPECT_EQ(control->showsFinished, 1) << "the loop does not tell the controller again";

    // The next spin stops the loop and clears the highlights.
    control->onSpinStart(0, 0);
    // Counted after the new spin has stopped the show, so a single step during the next five
    // seconds would reveal a loop that is still alive.
    const std::size_t steps = presentation->steps.size();
    t::stepSeconds(5);
    EXPECT_EQ(presentation->steps.size(), steps);
    EXPECT_TRUE(presentation->showView->lines->active.empty());
    EXPECT_FALSE(screen->frameLayer->isVisible());
}

TEST_F(ShowTest, EachResultGetsOneCelebration) {
    // Several rows qualify for more than one celebration, and the expected dialog shows which one
    // wins: the jackpot goes before the big win, and so does venue 3's fruit special. That special
    // also opens for a spin that won nothing.
    const struct Case {
        const char* name;
        int venue;
        int spinWin;
        double jackpotWin;
        std::vector<std::vector<int32_t>> lines;
        std::vector<std::string> dialogs;
        std::string said;
        bool allWins;
    } cases[] = {
        {"mega, also big", 0, 6000, 0, {{0, 1, 5, 6000}}, {"megaWinDialog"}, "Mega Win: 6,000", false},
        {"big", 0, 3000, 0, {{0, 1, 4, 3000}}, {"bigWinDialog"}, "Big Win: 3,000", false},
        {"five of a kind", 0, 600, 0, {{0, 1, 5, 600}}, {"fiveOfAKindDialog"}, "Five of a Kind: ", false},
        {"jackpot with big", 0, 3000, 1234567.9, {{2, 13, 5, 3000}}, {"jackpotDialog"}, "Jackpot: 1,234,567", false},
        {"fruit special in venue 3, also big", 3, 3000, 0, {{0, 1, 3, 3000}}, {"fruitSpecialDialog"},
         "Special Win: 3,000", false},
        {"a loss of ordinary symbols in venue 3", 3, 0, 0, {}, {"fruitSpecialDialog"}, "Special Win: 0", false},
        {"special win in venue 10", 10, 400, 0, {{0, 1, 3, 400}}, {"specialWinDialog"}, "Special Win: 400", true},
        {"a small line win", 0, 400, 0, {{0, 1, 3, 400}}, {}, "Total Win: 400", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        venue(c.venue);
        build();
        auto r = result();
        r->spinWin = c.spinWin;
        // The amount is a double, and the text drops its fraction instead of rounding: 1234567.9
        // is shown as 1,234,567.
        r->jackpotWin = c.jackpotWin;
        r->lineWinInfo = c.lines;
        if (c.jackpotWin > 0) {
            // Puts symbol 13 on all reels, so that the cells agree with the jackpot entry of five.
            for (auto& column : r->slot) column[0] = 13;
        }
        for (const auto& entry : c.lines) {
            if (entry[1] == 1) {
                // Lays the winning symbol along row 1 from the left; an entry with count 4 fills
                // reels 0 to 3. Entries for other symbols are skipped.
                for (int reel = 0; reel < entry[2]; ++reel) r->slot[static_cast<std::size_t>(reel)][1] = 1;
            }
        }
        EXPECT_EQ(presentToSettlement(r), c.dialogs);
        EXPECT_TRUE(settled());
        EXPECT_EQ(played("all_wins.mp3"), c.allWins);
        // Total Win is said by the line loop, which starts after settlement, so the clock has to
        // run on a little. The other texts have been said by the time the balances settle.
        if (c.said.rfind("Total Win", 0) == 0) stepUntil([this] { return presentation->reached(State::kLine); });
        EXPECT_TRUE(saidText(c.said));
        EXPECT_EQ(control->showsFinished, 1);
        leaveMachine();
    }
}

TEST_F(ShowTest, AJackpotWaitsOutItsHighlightBeforeItsDialog) {
    for (const bool withLine : {true, false}) {
        SCOPED_TRACE(withLine ? "with its line" : "a reply without the jackpot's line");
        build();
        auto r = result();
        r->spinWin = 3000;
        r->jackpotWin = 500000;
        for (auto& column : r->slot) column[0] = 13;
        // Without this entry only the cells and jackpotWin tell of the jackpot. Its highlight must
        // still last its full time.
        if (withLine) r->lineWinInfo = {{2, 13, 5, 3000}};
        present(r);
        ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kJackpotDialog); }));
        EXPECT_NEAR(presentation->timeOf(State::kJackpotDialog) - presentation->timeOf(State::kJackpot),
                    durationOf(GeneralShowView::kJackpotKind) + GeneralShowView::kWaitExtra, 2 * kFrame);
        EXPECT_EQ(presentation->showView->frames->shown.size(), 0u) << "the dialog step clears the highlight";
        EXPECT_EQ(closeNextDialog(), "jackpotDialog");
        ASSERT_TRUE(stepUntil([this] { return settled(); }));
        // A spin win of 3,000 alone would open the big-win dialog; the jackpot takes its place and
        // no second dialog follows.
        EXPECT_EQ(screen->dialogsShown(), std::vector<std::string>{"jackpotDialog"});
        EXPECT_TRUE(saidText("Jackpot: 500,000"));
        leaveMachine();
    }
}

TEST_F(ShowTest, FreeSpinsStartTheNextSpinThemselves) {
    const struct Case {
        const char* name;
        bool freeSpin;        // the result is itself a free spin
        int freeSpinTimes;    // free spins it won
        int freeSpinLeft;
        int lineWin;
        bool boxWasOpen;
        int nextSpinAfter;    // state after which the next spin starts; 0 none
        double delay;         // seconds from that state to the next spin
        bool settledNow;      // the gold is the reply's when the next spin starts (or at the end)
        bool boxShown;        // the free-spin box at the end
    } cases[] = {
        {"2 left, lineWin -1", true, 0, 2, -1, true, 53, 0.5, false, true},
        {"2 left, lineWin 0: all lines first", true, 0, 2, 0, true, 54, kFrame, false, true},
        {"the spin that won them pays", false, 3, 3, -1, false, 53, 0.5, true, true},
        {"the spin that won them, lineWin 0", false, 3, 3, 0, false, 54, kFrame, true, true},
        {"the last free spin keeps the box and settles", true, 0, 0, 0, true, 0, 0, true, true},
        {"a normal spin closes the box", false, 0, 0, 0, true, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // Old values that differ from the expected ones, such as a win of 1,000 against 2,500, so
        // a box that was not updated fails the checks at the end.
        if (c.boxWasOpen) screen->box.setSpinLeft(3, 1000);
        auto r = result();
        r->isFreeSpin = c.freeSpin;
        r->freeSpinTimes = c.freeSpinTimes;
        r->freeSpinLeft = c.freeSpinLeft;
        r->freeSpinTotalWin = 2500.7;
        r->lineWin = c.lineWin;
        r->spinWin = 400;
        r->lineWinInfo = {{0, 1, 3, 400}};
        if (c.freeSpinTimes > 0) {
            // Reels 0, 2 and 4 leave gaps between the symbols, so they form no run from the left
            // as the line win does.
            for (int reel : {0, 2, 4}) r->slot[static_cast<std::size_t>(reel)][2] = 11;
        }
        UserData::gold = 15000;
        present(r);
        // The dialog announcing the won spins comes first and blocks the series: the next spin
        // cannot start until it is closed.
        if (c.freeSpinTimes > 0) {
            ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kFreeSpinDialog); }));
            EXPECT_NEAR(presentation->timeOf(State::kFreeSpinDialog) - presentation->timeOf(State::kFreeSpins),
                        durationOf(GeneralShowView::kScatterKind) + GeneralShowView::kWaitExtra, 2 * kFrame);
            EXPECT_EQ(closeNextDialog(), "freeSpinDialog");
            EXPECT_TRUE(saidText("Free Spin Times: 3"));
        }
        if (c.nextSpinAfter) {
            ASSERT_TRUE(stepUntil([this] { return control->spinsStarted > 0; }));
            const double at = presentation->timeOf(c.nextSpinAfter);
            ASSERT_GE(at, 0);
            // With lineWin -1 the spin starts half a second after state 53; with 0 it starts one
            // frame after state 54, which itself comes a full highlight later than kNextFreeSpin.
            EXPECT_NEAR(now() - at, c.delay, 2 * kFrame);
            if (c.lineWin == 0) {
                EXPECT_NEAR(at - presentation->timeOf(State::kNextFreeSpin),
                            durationOf(ordinaryKind()) + GeneralShowView::kWaitExtra, 2 * kFrame)
                    << "all lines are drawn first";
            }
            EXPECT_EQ(control->spinsStarted, 1);
            EXPECT_EQ(spin->spins.size(), 1u);
            // A free spin in mid-series leaves the old 15,000 in place, while the paid spin that
            // won the series brings the gold up to the reply's 20,000 at once. Neither counts as
            // settled yet.
            EXPECT_DOUBLE_EQ(UserData::gold, c.settledNow ? 20000 : 15000) << "the next spin is not charged";
            EXPECT_FALSE(presentation->reached(State::kSettle));
            EXPECT_EQ(control->showsFinished, 0);
            EXPECT_TRUE(presentation->balancePending) << "the series settles at its end";
        } else {
            ASSERT_TRUE(stepUntil([this] { return settled(); }));
            EXPECT_DOUBLE_EQ(UserData::gold, 20000);
            EXPECT_EQ(control->spinsStarted, 0);
            EXPECT_EQ(control->showsFinished, 1);
        }
        // The last free spin leaves the box open with 0 spins left; it takes a normal spin to
        // close it.
        EXPECT_EQ(screen->box.isShown(), c.boxShown);
        if (c.boxShown) {
            EXPECT_EQ(screen->box.getSpinsLeft(), c.freeSpinLeft);
            EXPECT_EQ(screen->box.getWin(), 2500);
            // Searches all texts the win field has shown, because a later one may have replaced
            // the free-spin total.
            EXPECT_NE(std::find(screen->recordingWin->texts.begin(), screen->recordingWin->texts.end(), "2,500"),
                      screen->recordingWin->texts.end());
        }
        leaveMachine();
    }
}

TEST_F(ShowTest, ABonusGameInterruptsThePresentationAndItGoesOnWhenTheMachineIsBack) {
    build();
    auto r = result();
    r->spinWin = 3000;
    r->bonusTimes = 1;
    r->bonusSceneID = 7;
    // The bonus symbols form a line entry that pays 0; the 3,000 comes from spinWin alone.
    r->lineWinInfo = {{0, 12, 3, 0}};
    for (int reel = 0; reel < 3; ++reel) r->slot[static_cast<std::size_t>(reel)][1] = 12;
    present(r);
    EXPECT_FALSE(played("all_wins.mp3")) << "a big win has its own sounds";
    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_EQ(bonusGames, std::vector<int>{7});
    EXPECT_TRUE(saidText("Bonus Game Times: 1"));
    EXPECT_NEAR(presentation->timeOf(State::kBonusGame) - presentation->timeOf(State::kBonus),
                durationOf(GeneralShowView::kBonusKind) + GeneralShowView::kWaitExtra, 2 * kFrame);
    t::stepSeconds(3);
    EXPECT_FALSE(presentation->reached(State::kCelebration)) << "nothing runs under the bonus game";

    // The bonus game pays and its scene is popped.
    UserData::bonusWin = 800;
    // The bonus amount is added on top of the reply's gold at settlement: 20,000 + 800 = 20,800.
    UserData::totalWin += 800;
    engine::Director::getInstance()->popScene();
    t::stepFrames(1);
    // Going back does not resume the show in the same frame. It must wait at least one frame and
    // then continue within the next four.
    EXPECT_FALSE(presentation->reached(State::kCelebration));
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kCelebration); }, 4 * kFrame));
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    EXPECT_TRUE(screen->dialogsShown().empty()) << "a bonus spin gets no big-win dialog";
    EXPECT_DOUBLE_EQ(UserData::gold, 20800);
}

TEST_F(ShowTest, LeavingDuringADialogSettlesAndALateCloseIsOnlyLogged) {
    build();
    auto r = result();
    r->spinWin = 3000;
    r->lineWinInfo = {{0, 1, 4, 3000}};
    UserData::gold = 17000;
    present(r);
    ASSERT_TRUE(stepUntil([this] { return screen->openDialog() != nullptr; }));
    UserData::addtionGetGold = 70;
    UserData::addtionGetDiamond = 4;
    // Bonus winnings are added at settlement too, so they are zeroed to leave 70 as the only
    // extra: 20,000 + 70 = 20,070.
    UserData::bonusWin = 0;
    // A marker value that no settlement would produce; if the panel were not refreshed on leaving,
    // it would still show 1.
    panel->setGold(1);
    leaveMachine();
    EXPECT_DOUBLE_EQ(UserData::gold, 20070);
    EXPECT_DOUBLE_EQ(UserData::diamond, 34);
    EXPECT_DOUBLE_EQ(panel->getGoldShown(), 20070) << "the top bar shows the settled balance at once";

    // A dialog that closes after the next spin stopped the presentation.
    build();
    present(r);
    ASSERT_TRUE(stepUntil([this] { return screen->openDialog() != nullptr; }));
    control->onSpinStart(0, 0);
    // Empties the capture just before the late close, so the single error expected below can only
    // come from that call.
    engine::SystemLog::takeCaptured();
    const std::size_t steps = presentation->steps.size();
    screen->openDialog()->close();
    std::vector<std::string> errors;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) errors.push_back(record.text);
    }
    ASSERT_EQ(errors.size(), 1u);
    const std::string illegal = "illegal dispatch request." + std::string(40, '-');
    EXPECT_EQ(illegal.size(), 65u);
    // Looks for the text inside the record, which may carry more around it. The fixed part is 25
    // characters plus 40 dashes, 65 in all.
    EXPECT_NE(errors[0].find(illegal), std::string::npos) << errors[0];
    EXPECT_EQ(presentation->steps.size(), steps);
}

// A star completed by the spin: the mission dialog opens once in the level-up step.
class MissionShowTest : public ShowTest {
protected:
    // Builds a star with one task at 5 of 5. Count equal to total is what makes the mission
    // progress report it as complete.
    boost::shared_ptr<SpinResponse> completingResult() {
        auto r = result();
        lvtest::dao::MissionStar star;
        lvtest::dao::MissionTask task;
        task.count = 5;
        task.total = 5;
        star.taskList.push_back(task);
        r->nodeInfo.starList.push_back(star);
        return r;
    }
};

TEST_F(MissionShowTest, AMissionDialogThatRefusesToShowDoesNotStallThePresentation) {
    build();
    // The player opened the dialog from the mission button before the result came.
    ASSERT_TRUE(screen->missionDialog->show(true, nullptr, false));
    present(completingResult());
    ASSERT_TRUE(screen->missionProgress->complete);
    EXPECT_TRUE(screen->missionButton->isVisible());
    ASSERT_TRUE(stepUntil([this] { return settled(); }, 5));
    // State 40 appears twice: the first visit tries the dialog and the second goes on without it.
    // A result with no completed star passes through 40 once.
    const std::vector<int> expected = {0, 10, 20, 30, 40, 40, 50, 52, 60};
    EXPECT_EQ(presentation->states(), expected);
    EXPECT_EQ(control->showsFinished, 1);
}

TEST_F(MissionShowTest, TheMissionDialogOpensOncePerResultThoughTheFlagStaysSet) {
    for (const bool levelUp : {false, true}) {
        SCOPED_TRACE(levelUp ? "after the level-up dialog" : "in the level-up step");
        build();
        screen->autoSpin = true;
        auto r = completingResult();
        r->levelUp = levelUp ? 1 : 0;
        r->level = 6;
        present(r);
        if (levelUp) {
            EXPECT_EQ(closeNextDialog(), "levelUpDialog");
        }
        ASSERT_TRUE(stepUntil([this] { return screen->missionDialog->isShown(); }));
        // A full second passes with the dialog open, far more than the frame or two a step would
        // need if the presentation were not waiting.
        t::stepSeconds(1);
        EXPECT_FALSE(presentation->reached(State::kFreeSpins)) << "the dialog holds the presentation";
        screen->missionDialog->dismiss(true);
        ASSERT_TRUE(stepUntil([this] { return settled(); }, 5));
        EXPECT_TRUE(screen->missionProgress->complete) << "the badge still reports the star";
        EXPECT_FALSE(screen->missionDialog->isShown()) << "and the dialog stays closed";
        // With a level up the second visit is state 41 in place of a repeated 40, and the mission
        // dialog follows once the level-up dialog has been closed.
        const std::vector<int> expected = levelUp ? std::vector<int>{0, 10, 20, 30, 40, 41, 50, 52, 60}
                                                  : std::vector<int>{0, 10, 20, 30, 40, 40, 50, 52, 60};
        EXPECT_EQ(presentation->states(), expected);
        EXPECT_EQ(UserData::level, levelUp ? 6 : 5);
        EXPECT_EQ(screen->autoSpin, !levelUp) << "a level up switches auto spin off";
        leaveMachine();
        // The level is static and outlives the machine, so it goes back to 5 for whichever test or
        // round comes next.
        UserData::level = 5;
    }
}

}  // namespace
