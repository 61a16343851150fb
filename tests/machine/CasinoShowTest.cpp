// The card table's presentation, step by step on the virtual clock: its celebrations (five in a row
// first, none after a jackpot), the settlement and the guess button, the line loop over the venue's
// column flags, the reply classified again at every step, and where its cards, pieces and dim layers
// lie on the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/screen/ScreenAdapter.h"
#include "machine/lines/FrameImpl.h"
#include "machine/reel/CasinoItem.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/show/CasinoShowView.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Sprite.h"
#include "tests/machine/support/ShowFixture.h"

namespace {

using Show = lvtest::TracingShowOf<CasinoShowImpl>;
using State = CasinoShowImpl::State;
using Entry = std::vector<std::int32_t>;
namespace t = engine::testing;

// Pay line 3 of the table runs over rows 2, 1, 0, 1, 2.
const Entry kThreeOfLine3{3, 0, 1500, 1, 1, 1, 0, 0};

// Drives the presentation of venue 6 frame by frame. The tests read two records: the steps of the
// presentation, with their states and times, and what the screen was asked to show, in its journal
// and its list of texts.
class CasinoShowTest : public lvtest::ShowFixtureOf<Show> {
protected:
    void SetUp() override {
        ShowFixtureOf<Show>::SetUp();
        // The venue has to be chosen before build, which creates the presentation for it.
        venue(6);
        build();
    }
    CasinoShowView& view() const { return *presentation->showView; }
    CasinoItem* card(int column, int row) const {
        return view().showCards[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    engine::Sprite* piece(int column, int row) const {
        return view().backdropPieces[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    // Compares whole texts, while saidStarting accepts any text that begins with the prefix. The
    // amount can thus be left out when a text must not have appeared.
    bool said(const std::string& text) const {
        const auto& texts = screen->recordingInfo->texts;
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool saidStarting(const std::string& prefix) const {
        const auto& texts = screen->recordingInfo->texts;
        return std::any_of(texts.begin(), texts.end(), [&prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
    // Closes every dialog the presentation opens until it has settled; their names in order.
    std::vector<std::string> playToSettlement() {
        std::vector<std::string> names;
        // Six rounds bound the loop should dialogs keep coming. A round in which no dialog appears
        // gives an empty name and adds nothing, so an empty result means that the presentation
        // settled without one.
        for (int i = 0; i < 6 && !settled(); ++i) {
            const std::string name = closeNextDialog(5);
            if (!name.empty()) names.push_back(name);
        }
        EXPECT_TRUE(stepUntil([this] { return settled(); }));
        return names;
    }
};

TEST_F(CasinoShowTest, CelebratesFiveInARowFirstAndNothingAfterAJackpot) {
    struct Case {
        const char* name;
        // In multiples of the bet, mega starts at 20 and big at 10, so 9,000 is 30 bets and 3,000
        // lies exactly on the lower limit.
        long long spinWin;  // the total bet is 300: mega from 6,000, big from 3,000
        // The first number of an entry is the pay line, the third its win, and the last five are
        // flags for columns 0 to 4. Five in a row means that all five flags are set.
        Entry entry;
        double jackpotWin;
        std::vector<std::string> dialogs;
        const char* info;  // a text the status label must have shown, "" for none
        const char* never;  // a text it must not have shown
    };
    const Case cases[] = {
        {"five in a row and a mega win", 9000, {0, 0, 9000, 1, 1, 1, 1, 1}, 0, {"fiveOfAKindDialog"}, "Five in Row: ", "Mega Win: "},
        {"a mega win", 9000, {0, 0, 9000, 1, 1, 1, 0, 0}, 0, {"megaWinDialog"}, "Mega Win: 9,000", "Five in Row: "},
        {"a big win", 3000, {0, 0, 3000, 1, 1, 1, 1, 0}, 0, {"bigWinDialog"}, "Big Win: 3,000", "Five in Row: "},
        {"a jackpot over five in a row and a mega win", 9000, {0, 0, 9000, 1, 1, 1, 1, 1}, 5000, {}, "", "Five in Row: "},
        {"a win of 5 with three columns", 5, {0, 0, 5, 1, 1, 1, 0, 0}, 0, {}, "", "Five in Row: "},
        {"a win of 5 with all five columns", 5, {0, 0, 5, 1, 1, 1, 1, 1}, 0, {"fiveOfAKindDialog"}, "Five in Row: ", "Big Win: "},
    };
    // One presentation serves all cases, so the journal, the texts and the steps are emptied first
    // and the show is stopped at the end. Otherwise a text of an earlier case could satisfy or
    // break a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->journal.clear();
        screen->recordingInfo->texts.clear();
        auto r = result();
        r->spinWin = c.spinWin;
        r->totalWin = c.spinWin;
        r->jackpotWin = c.jackpotWin;
        r->lineWinInfo = {c.entry};
        presentation->steps.clear();
        present(r);
        // The amount plays no part in five in a row: a win of 5 opens that dialog when all five
        // columns are flagged and none when three are. With a jackpot the list stays empty
        // although the same reply would qualify twice.
        EXPECT_EQ(playToSettlement(), c.dialogs);
        if (*c.info) {
            EXPECT_TRUE(said(c.info));
        }
        EXPECT_FALSE(saidStarting(c.never));
        presentation->stopShow();
    }
}

TEST_F(CasinoShowTest, SettlesThenOffersTheGuessButtonAndTellsTheController) {
    for (int bonusTimes : {1, 0}) {
        SCOPED_TRACE(bonusTimes);
        screen->journal.clear();
        // The balances start at values other than the reply's, so the checks below can only pass
        // once the settlement has written them. Gold goes from 100 to 20400, not to 500: the
        // reply's balance replaces the old one and the win is not added to it.
        UserData::totalWin = 0;
        UserData::bonusWin = 0;
        UserData::gold = 100;
        auto r = result();
        r->spinWin = 400;
        r->totalWin = 400;
        r->gold = 20400;
        r->diamond = 31;
        r->bonusTimes = bonusTimes;
        r->lineWinInfo = {kThreeOfLine3};
        double goldWhenOffered = -1;
        long long winWhenOffered = -1;
        // Runs at the moment the button is offered and notes the balances as they are then.
        // Reading them after the show could not tell which came first. The -1 values remain if no
        // offer is made.
        screen->onGuessOffered = [&] {
            goldWhenOffered = UserData::gold;
            winWhenOffered = UserData::totalWin;
        };
        // The controller counts across both passes, so only the difference is checked.
        const int finishedBefore = control->showsFinished;
        presentation->steps.clear();
        present(r);
        ASSERT_TRUE(stepUntil([this] { return settled(); }));
        std::vector<int> start = presentation->states();
        // Keeps the first four steps only. What follows belongs to the line loop and depends on
        // how many frames were run.
        start.resize(4);
        EXPECT_EQ(start, (std::vector<int>{State::kStart, State::kCelebration, State::kLevelUp, State::kSettle}));
        EXPECT_EQ(UserData::gold, 20400);
        EXPECT_EQ(UserData::diamond, 31);
        EXPECT_EQ(UserData::totalWin, 400);
        EXPECT_EQ(screen->recordingWin->getString(), "400");
        EXPECT_EQ(control->showsFinished, finishedBefore + 1);
        const bool offered = std::count(screen->journal.begin(), screen->journal.end(), "showGuessButton") == 1;
        EXPECT_EQ(offered, bonusTimes > 0);
        if (bonusTimes > 0) {
            EXPECT_EQ(goldWhenOffered, 20400) << "the guess button comes after the balances";
            EXPECT_EQ(winWhenOffered, 400);
        }
        presentation->stopShow();
    }
}

// Follows one winning line through a full round: all lines, a gap, the line alone, a gap, all
// lines again. The second argument of timeOf picks the occurrence of a state, counted from 0.
TEST_F(CasinoShowTest, ALineLightsItsFlaggedColumnsAndItsStopResetsAllFive) {
    auto r = result();
    r->spinWin = 1500;
    r->totalWin = 1500;
    r->lineWinInfo = {kThreeOfLine3};
    present(r);
    for (int c = 0; c < 5; ++c) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(card(c, j)->card, r->slot[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)]) << c << "," << j;
        }
    }
    EXPECT_TRUE(screen->showCellLayer->isVisible());
    EXPECT_TRUE(screen->backdropLayer->isVisible());
    EXPECT_TRUE(screen->frameLayer->isVisible());

    // All lines first, then the line alone (the second dispatch of the line step).
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kLineGap); }));
    // Two frames of tolerance, since a step can only be dispatched on a frame boundary.
    EXPECT_NEAR(presentation->timeOf(State::kLineGap) - presentation->timeOf(State::kLine), CasinoShowView::kWaitTime, 2.0 / 60);
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 1) >= 0; }));
    EXPECT_NEAR(presentation->timeOf(State::kLine, 1) - presentation->timeOf(State::kLineGap), CasinoShowImpl::kLineGapTime,
                2.0 / 60);
    EXPECT_TRUE(said("Line:  3, Get: 1,500"));
    t::stepFrames(2);
    const int lineRows[5] = {2, 1, 0, 1, 2};
    for (int c = 0; c < 5; ++c) {
        for (int j = 0; j < 3; ++j) {
            // Lit are (0,2), (1,1) and (2,0). The line also runs over (3,1) and (4,2), but their
            // flags are 0, so they stay dark.
            const bool lit = c < 3 && j == lineRows[c];
            EXPECT_EQ(card(c, j)->isVisible(), lit) << c << "," << j;
            EXPECT_EQ(piece(c, j)->isVisible(), lit) << c << "," << j;
            EXPECT_EQ(view().frames->isFrameShow(c, j), lit) << c << "," << j;
        }
    }
    EXPECT_NE(card(0, 2)->getScaleX(), 1.0f) << "a lit card flips";
    EXPECT_TRUE(view().dimNode->isVisible());

    // The unflagged places of the line are reset as well.
    card(3, 1)->setVisible(true);
    card(3, 1)->setScale(0.5f);
    piece(4, 2)->setVisible(true);
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLineGap, 1) >= 0; }));
    t::stepFrames(1);
    // Goes over all five places of the line and so includes the card and the piece disturbed by
    // hand above. A reset that followed the flags would miss those two.
    for (int c = 0; c < 5; ++c) {
        EXPECT_FALSE(card(c, lineRows[c])->isVisible()) << c;
        EXPECT_FALSE(piece(c, lineRows[c])->isVisible()) << c;
        EXPECT_EQ(card(c, lineRows[c])->getScaleX(), 1.0f) << c;
    }
    EXPECT_FALSE(view().dimNode->isVisible());
    EXPECT_TRUE(view().frames->shown.empty());

    // Back to all lines after the last entry, until the next spin stops it.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 2) >= 0; }));
    // An index of -1 stands for all lines together. The reply has a single entry, so the loop is
    // back there after one line.
    EXPECT_EQ(presentation->lineIndex, -1);
    presentation->stopShow();
    EXPECT_FALSE(screen->showCellLayer->isVisible());
    EXPECT_FALSE(screen->lineLayer->isVisible());
    // Five seconds without a new step show that stopping also cancels the dispatch that was
    // already due.
    const std::size_t stepsAtStop = presentation->steps.size();
    t::stepSeconds(5);
    EXPECT_EQ(presentation->steps.size(), stepsAtStop);
}

TEST_F(CasinoShowTest, ClassifiesTheReplyAgainAtEveryStep) {
    // Flags left over from elsewhere do not count: the reply wins nothing.
    auto r = result();
    present(r);
    // Set after present, so the flag would open a mega win dialog if the celebration step trusted
    // it instead of classifying the reply afresh.
    EvaluatorImpl::Instance->isMegaWin = true;
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    EXPECT_TRUE(screen->dialogsShown().empty());
    presentation->stopShow();

    // A reply that changes before the celebration step is presented as it is then.
    presentation->steps.clear();
    r = result();
    r->spinWin = 600;
    r->lineWinInfo = {kThreeOfLine3};
    present(r);
    // present only enters the celebration state and does not yet act on it. This leaves room to
    // change the reply before the step runs.
    ASSERT_EQ(presentation->state, State::kCelebration);
    // The presentation works on the same reply object, so it sees the change. The win of 600 is
    // only two bets, so the dialog can come from the five flags alone.
    r->lineWinInfo[0] = {3, 0, 600, 1, 1, 1, 1, 1};
    EXPECT_EQ(closeNextDialog(2), "fiveOfAKindDialog");
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    presentation->stopShow();

    engine::SystemLog::takeCaptured();
    // No step is due once the show has stopped, so a dispatch now is refused and logged. Emptying
    // the log first keeps older records out of the search.
    presentation->dispatchCenter();
    const auto logged = engine::SystemLog::takeCaptured();
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const auto& record) { return record.text.find("illegal dispatch request.") != std::string::npos; }));
}

TEST_F(CasinoShowTest, CardsPiecesAndDimLayersLieOnTheTable) {
    const engine::Vec2 centre = ScreenAdapter::detail::s_center;
    // Cards lie 140 apart across and 138 apart in height. For (2,1) that gives -276 + 2 * 140 = 4
    // and -111 + 138 = 27.
    EXPECT_EQ(card(0, 0)->getPosition(), centre + engine::Vec2(-276, -111));
    EXPECT_EQ(card(4, 2)->getPosition(), centre + engine::Vec2(284, 165));
    EXPECT_EQ(card(2, 1)->getPosition(), centre + engine::Vec2(4, 27));
    EXPECT_EQ(card(0, 0)->getParent(), screen->showCellLayer);
    // The backdrop pieces use a wider grid than the cards, 141 both ways: -4 + 4 * 141 = 560 and
    // 141 + 2 * 141 = 423.
    EXPECT_EQ(piece(0, 0)->getPosition(), engine::Vec2(-4, 141));
    EXPECT_EQ(piece(4, 2)->getPosition(), engine::Vec2(560, 423));
    // The cut-outs are 138 square but also 141 apart, and the texture's y runs against the row
    // number: row 2 starts at 149 and row 0 at 149 + 2 * 141 = 431.
    EXPECT_EQ(piece(1, 2)->getTextureRect(), engine::Rect(455, 149, 138, 138));
    EXPECT_EQ(piece(0, 0)->getTextureRect(), engine::Rect(314, 431, 138, 138));
    EXPECT_EQ(piece(0, 0)->getParent(), screen->backdropLayer);
    for (int c = 0; c < 5; ++c) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_FALSE(card(c, j)->isVisible());
            EXPECT_FALSE(piece(c, j)->isVisible());
        }
    }
    engine::Node* dim = view().dimNode;
    EXPECT_EQ(dim->getParent(), screen);
    EXPECT_EQ(dim->getLocalZOrder(), 100);
    EXPECT_FALSE(dim->isVisible());
    // One dim layer per column, each 141 wide and three rows of 141 high, which makes 423.
    ASSERT_EQ(dim->getChildrenCount(), 5u);
    const engine::Node* second = dim->getChildren().at(1);
    EXPECT_EQ(second->getContentSize(), engine::Size(141, 423));
    // The terms come to (-201.5, -181.5) from the centre. The 141 is the step from the first
    // column to the second, and 70.5 is half a cell.
    EXPECT_EQ(second->getPosition(), centre + engine::Vec2(-272 + 141 - 70.5f, 165 - 276 - 70.5f));
    EXPECT_FALSE(screen->frameLayer->isVisible());
}

}  // namespace
