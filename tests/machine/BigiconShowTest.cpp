// The big-icon presentation, step by step on the virtual clock, on a machine whose block has come to
// rest on the result: where its steps differ from the standard presentation's, how a winning place
// under a square lights the square, and the show cells, pieces and animations of its own view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "machine/lines/DrawPath.h"
#include "machine/lines/FrameImpl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel2.h"
#include "machine/show/BigiconShowImpl.h"
#include "machine/show/BigiconShowView.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/actions/Action.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "tests/machine/support/ShowFixture.h"

namespace {

using lvtest::RecordingDialog;
using lvtest::dao::SpinResponse;
using State = GeneralShowImpl::State;
using Show = lvtest::TracingShowOf<BigiconShowImpl>;
namespace t = engine::testing;

constexpr int W = Constant::WILD_ITEM;
constexpr int B = Constant::BONUS_ITEM;

// Passed by address to build(), so that the control gets a big-icon spin; buildVenue() relies on
// this when it casts control->spin.
GameBaseSpin* bigiconReels(GameBaseControl* control) { return BigiconSpinImpl::create(control); }

// A screen whose auto-spin switch also tells the controller, as the machine screens' does.
class BigiconShowTest : public lvtest::ShowFixtureOf<Show> {
protected:
    // Requests still pending are cancelled before the base fixture's own teardown runs;
    // leaveMachine() keeps the same order when a test drops a machine halfway.
    void TearDown() override {
        NetworkHelper::Impl->cancel_all();
        lvtest::ShowFixtureOf<Show>::TearDown();
    }

    // The venue has to be chosen before build() is called. The fatal assertion returns from this
    // helper alone, which is why the helper must return void.
    void buildVenue(int id) {
        venue(id);
        build(false, &bigiconReels);
        // The cast gives null when the control holds another kind of spin, so the assertion below
        // also proves that the factory was used.
        bigicon = dynamic_cast<BigiconSpinImpl*>(control->spin);
        ASSERT_NE(bigicon, nullptr);
    }
    // The cast is unchecked: it holds because the fixture is instantiated with BigiconShowImpl as
    // its presentation. Call it only after buildVenue().
    BigiconShowView& view() const { return *static_cast<BigiconShowView*>(presentation->showView); }
    SpeedEngine& engineOfBlock() const { return *bigicon->block->engine; }

    // The block comes to rest on the reply, which then is presented.
    void landAndPresent(const boost::shared_ptr<SpinResponse>& r) {
        // The reply is published before the block starts to run, so it is in place when the block
        // stops. holdOn(0) is called only once the engine has reached its hold state, and
        // present() only once the engine is idle, because the show cells copy the block at rest.
        NetworkData::spinResponse = r;
        engineOfBlock().runWithSpeed(0, 0, 0);
        ASSERT_TRUE(stepUntil([this] { return engineOfBlock().state == SpeedEngine::ReelMotionState::hold; }));
        engineOfBlock().holdOn(0);
        ASSERT_TRUE(stepUntil([this] { return engineOfBlock().idle; }));
        present(r);
    }
    // A result for the venue's layout: ordinary symbols that do not grow, nothing won.
    boost::shared_ptr<SpinResponse> plainResult() const {
        // Starts from the fixture's result and folds each symbol into 3 to 6, for symbols of zero
        // or more: 9 becomes 3 + 9 % 4 = 4. Tests then write the special symbols they need over
        // this.
        auto r = result();
        for (auto& column : r->slot) {
            for (auto& cell : column) cell = 3 + cell % 4;
        }
        return r;
    }
    // Compares whole texts, not parts of them: the expected string must match to the last
    // character, including a trailing space.
    bool saidText(const std::string& text) const {
        const auto& texts = screen->recordingInfo->texts;
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Lets a test build one machine after another in a loop. The control is taken off its parent
    // and two frames are stepped before the pointer is cleared, so the next buildVenue() starts
    // without the old machine.
    void leaveMachine() {
        NetworkHelper::Impl->cancel_all();
        control->removeFromParent();
        t::stepFrames(2);
        control = nullptr;
    }
    // Closes each dialog as it opens until the show settles, and returns the names of those shown.
    // The limit of ten rounds keeps a stuck show from looping forever; running out of rounds is
    // not reported here, so the caller has to check settled() itself.
    std::vector<std::string> presentToSettlement(const boost::shared_ptr<SpinResponse>& r) {
        landAndPresent(r);
        for (int i = 0; i < 10 && !settled(); ++i) {
            stepUntil([this] { return settled() || screen->openDialog() != nullptr; });
            if (RecordingDialog* dialog = screen->openDialog()) dialog->close();
        }
        return screen->dialogsShown();
    }

    // Null until buildVenue() has run, and replaced by each later call. The control's spin is what
    // it points to, so it must not be used after leaveMachine().
    BigiconSpinImpl* bigicon = nullptr;
};

TEST_F(BigiconShowTest, ALineThroughASquareLightsItsCornerAtTheSquaresSizeAndHidesTheBlocksCornerCell) {
    buildVenue(4);
    // A wild at row 1 of reel 1 grows 3 x 3 over rows 1-3 of reels 1-3, as the server grew it; line 0
    // crosses it at row 2 of each of them.
    auto r = plainResult();
    // Each inner list is one reel, bottom row first. The outer reels have three rows and the
    // middle ones five, so the line that crosses row 2 of reels 1 to 3 passes row 1 of reel 0.
    r->slot = {{3, 1, 4}, {5, W, W, W, 6}, {6, W, W, W, 5}, {4, W, W, W, 3}, {5, 4, 6}};
    r->spinWin = 900;
    r->lineWinInfo = {{0, 1, 4, 900}};
    landAndPresent(r);
    const RandomEngine& stream = *bigicon->block->stream;
    // One square has two addresses: column 0, row 4 in the block's own stream, and reel 1, row 1
    // in the show's grid.
    ASSERT_EQ(stream.itemAt(0, 4).size, 3);
    ItemImpl* blockCorner = bigicon->block->cellAt(0, 4);
    ASSERT_TRUE(blockCorner->isVisible());
    // The show cells copy the block: the corner at its size over its square, the covered ones hidden
    // under it at their cells.
    ItemImpl* corner = view().showCells[1][1];
    EXPECT_EQ(corner->symbol, W);
    EXPECT_EQ(corner->size, 3);
    // Both layers lie on the screen: the show cell covers the block's square exactly.
    EXPECT_EQ(corner->getPosition(), screen->reelLayers[0]->getPosition() + blockCorner->getPosition());
    // Cell (2, 2) is the middle of the square. It keeps the wild symbol but has size 1, so the
    // size, not the symbol, tells it from the corner.
    EXPECT_EQ(view().showCells[2][2]->symbol, W);
    EXPECT_EQ(view().showCells[2][2]->size, 1);
    ASSERT_TRUE(corner->skeleton) << "the wild animates in its 3 x 3 version";
    EXPECT_NE(corner->skeleton->getSkeletonFile().find("skeleton/wildx3.json"), std::string::npos)
        << corner->skeleton->getSkeletonFile();
    EXPECT_EQ(corner->skeleton->getParent(), screen->showCellLayer);
    EXPECT_EQ(corner->skeleton->getLocalZOrder(), BigiconShowView::kSpineZOrder);
    EXPECT_FALSE(view().showCells[2][2]->skeleton) << "a covered cell has no animation of its own";

    // The line alone, the loop's second turn.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 1) >= 0; }));
    t::stepFrames(2);
    FrameImpl& frames = *view().frames;
    // Four reels win, but the places on reels 1 to 3 fall into one square and share its frame,
    // which leaves two. Frames are keyed "reel_row", and a frame's name is its size in cells:
    // "1_1" is named "3", "0_1" is named "1".
    ASSERT_EQ(frames.shown.size(), 2u) << "reel 0's cell and the square";
    ASSERT_TRUE(frames.isFrameShow(1, 1));
    EXPECT_EQ(frames.shown.at("1_1")->getName(), "3");
    EXPECT_EQ(frames.shown.at("0_1")->getName(), "1");
    EXPECT_FALSE(frames.isFrameShow(2, 2));
    EXPECT_TRUE(corner->isVisible());
    EXPECT_FALSE(view().showCells[2][2]->isVisible());
    EXPECT_FALSE(blockCorner->isVisible()) << "the lit square stands in for the block's corner";
    // Unlike the frame, the backdrop is lit cell by cell: one piece on each reel of the square, at
    // row 2, where the line crosses it.
    for (int reel = 1; reel <= 3; ++reel) EXPECT_TRUE(view().backdropPieces[reel][2]->isVisible()) << reel;

    // The line goes dark: the block's corner shows again.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLineGap, 1) >= 0; }));
    EXPECT_TRUE(blockCorner->isVisible());
    EXPECT_FALSE(frames.isFrameShow(1, 1));
    EXPECT_FALSE(corner->isVisible());

    // The next spin ends the presentation: the corner back on its cell, its animation in its pool.
    engine::SkeletonAnimation* spine = corner->skeleton.get();
    presentation->stopShow();
    EXPECT_FALSE(corner->skeleton);
    EXPECT_EQ(spine->getParent(), nullptr);
    // The raw pointer was taken before stopShow() cleared corner->skeleton. The animation now lies
    // last in the pool whose first index is 3, the size of the square.
    EXPECT_EQ(view().sizedPools[3][0].back(), spine);
    // Row 1 lies exactly one cell height above row 0 of the same reel, so the position taken up to
    // cover the square has been undone.
    EXPECT_EQ(corner->getPosition(), view().showCells[1][0]->getPosition() + engine::Vec2(0, view().cellHeight));
    EXPECT_FALSE(screen->showCellLayer->isVisible());
}

TEST_F(BigiconShowTest, ABonusGameIsFollowedByTheBigWinDialogAndTheShowGoesOnAFrameAfterTheMachineIsBack) {
    buildVenue(8);
    auto r = plainResult();
    r->spinWin = 3000;
    r->bonusTimes = 1;
    r->bonusSceneID = 5;
    // The line itself pays 0; the 3000 that brings up the big-win dialog comes from spinWin alone.
    r->lineWinInfo = {{0, 12, 3, 0}};
    // Bonus symbols on line 0 (row 1) of reels 2 and 3 and reel 0; none in the block's first column.
    for (int reel : {0, 2, 3}) r->slot[static_cast<std::size_t>(reel)][1] = B;
    landAndPresent(r);
    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_EQ(bonusGames, std::vector<int>{5});
    EXPECT_EQ(presentation->state, State::kCelebration);
    // Two seconds pass with the bonus scene on top, and the celebration step must still be
    // unfinished afterwards.
    t::stepSeconds(2);
    EXPECT_FALSE(presentation->reached(State::kCelebration)) << "nothing runs under the bonus game";

    engine::Director::getInstance()->popScene();
    int frames = 0;
    // Counts the frames until the step completes. The limit of ten makes a show that never resumes
    // fail the count below instead of hanging the test.
    while (!presentation->reached(State::kCelebration) && frames < 10) {
        t::stepFrames(1);
        ++frames;
    }
    // The scene enters in the first frame step; one frame later (the second step of the delay, as
    // every "next frame" of the presentations) it goes on.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(closeNextDialog(), "bigWinDialog");
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    EXPECT_EQ(screen->dialogsShown(), std::vector<std::string>{"bigWinDialog"});
    EXPECT_TRUE(saidText("Big Win: 3,000"));
    EXPECT_DOUBLE_EQ(UserData::gold, 20000);
}

TEST_F(BigiconShowTest, TheMachinesSceneEnteringAtAnyOtherStepResumesNothing) {
    buildVenue(4);
    auto r = plainResult();
    r->spinWin = 3000;
    r->lineWinInfo = {{0, 3, 4, 3000}};
    landAndPresent(r);
    ASSERT_TRUE(stepUntil([this] { return screen->openDialog() != nullptr; }));
    // The big-win dialog is open while the state is already kLevelUp, so this is not the
    // celebration step in which a returning scene resumes the show.
    ASSERT_EQ(presentation->state, State::kLevelUp);
    const std::size_t steps = presentation->steps.size();
    // Pushing and popping an empty scene makes the machine's scene enter again, just as it does
    // after a bonus game.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    t::stepFrames(2);
    engine::Director::getInstance()->popScene();
    t::stepFrames(5);
    EXPECT_EQ(presentation->steps.size(), steps) << "the open dialog still holds the presentation";
    EXPECT_EQ(closeNextDialog(), "bigWinDialog");
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
}

TEST_F(BigiconShowTest, EachResultGetsOneCelebrationAndAJackpotSkipsTheOthers) {
    // Each row expects exactly one dialog although several may apply: 6000 is also a big win but
    // shows only the mega dialog, and the jackpot row adds 9000 and five matching symbols without
    // getting their dialogs.
    const struct Case {
        const char* name;
        int spinWin;
        double jackpotWin;
        std::vector<int32_t> line;
        std::vector<std::string> dialogs;
        std::string said;
    } cases[] = {
        {"mega, also big", 6000, 0, {0, 3, 4, 6000}, {"megaWinDialog"}, "Mega Win: 6,000"},
        {"big", 3000, 0, {0, 3, 4, 3000}, {"bigWinDialog"}, "Big Win: 3,000"},
        {"five of a kind", 600, 0, {0, 3, 5, 600}, {"fiveOfAKindDialog"}, "Five of a Kind: "},
        {"jackpot with mega and five", 9000, 2500000, {0, 13, 5, 9000}, {"jackpotDialog"}, "Jackpot: 2,500,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildVenue(1);
        auto r = plainResult();
        r->spinWin = c.spinWin;
        r->jackpotWin = c.jackpotWin;
        r->lineWinInfo = {c.line};
        // Puts the winning symbol on row 1 of all reels, so the slot contains the symbol that the
        // line entry names.
        for (auto& column : r->slot) column[1] = c.line[1];
        EXPECT_EQ(presentToSettlement(r), c.dialogs);
        EXPECT_TRUE(settled());
        EXPECT_TRUE(saidText(c.said));
        EXPECT_EQ(control->showsFinished, 1);
        leaveMachine();
    }
}

TEST_F(BigiconShowTest, FreeSpinsShowTheSeriesTotalAsTheTotalWinInAFittedLabel) {
    const struct Case {
        const char* name;
        bool freeSpin;
        int freeSpinLeft;
        bool nextSpin;
    } cases[] = {{"a free spin with more to come", true, 2, true}, {"the last free spin", true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildVenue(4);
        auto r = plainResult();
        r->isFreeSpin = c.freeSpin;
        r->freeSpinLeft = c.freeSpinLeft;
        // The fraction is cut off, not rounded: 123456789.6 has to appear as 123456789, where
        // rounding would give 123456790. The spin's own 400 must not appear as the total either.
        r->freeSpinTotalWin = 123456789.6;
        r->spinWin = 400;
        r->lineWin = -1;
        // UserData is static and outlives each machine, so without this reset the first case's
        // total could satisfy the check in the second.
        UserData::totalWin = 0;
        // A large font makes the nine-digit total wider than the label's room, which forces the
        // scaling checked below.
        screen->winLabel->setSystemFontSize(40);
        landAndPresent(r);
        ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kFreeSpinBox); }));
        t::stepFrames(1);
        EXPECT_EQ(UserData::totalWin, 123456789);
        EXPECT_EQ(screen->recordingWin->getString(), "123,456,789");
        EXPECT_LT(screen->winLabel->getScale(), 1.0f) << "the label keeps within its width";
        // The content size is the unscaled width, so width times scale must come to 100: a text
        // 250 wide would need a scale of 0.4.
        EXPECT_NEAR(screen->winLabel->getContentSize().width * screen->winLabel->getScale(), 100, 0.01);
        EXPECT_EQ(screen->box.getWin(), 123456789);
        // With free spins left the next spin starts and the controller hears of no finished show;
        // after the last one the show settles and reports once.
        if (c.nextSpin) {
            ASSERT_TRUE(stepUntil([this] { return control->spinsStarted > 0; }));
            EXPECT_EQ(control->showsFinished, 0);
        } else {
            ASSERT_TRUE(stepUntil([this] { return settled(); }));
            EXPECT_EQ(control->showsFinished, 1);
        }
        leaveMachine();
    }
}

TEST_F(BigiconShowTest, WithoutAWinningLineTheShowEndsAtTheSettlement) {
    buildVenue(1);
    auto r = plainResult();
    // Starts the balance 1000 below the expected figure, so the 20000 checked at the end must have
    // been written during the run.
    UserData::gold = 19000;
    landAndPresent(r);
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    // Five further seconds give a line loop time to begin; as the whole list of states is
    // compared, one extra step would fail the test.
    t::stepSeconds(5);
    const std::vector<int> expected = {0, 10, 20, 30, 40, 50, 52, 60};
    EXPECT_EQ(presentation->states(), expected);
    EXPECT_DOUBLE_EQ(UserData::gold, 20000);
    EXPECT_EQ(control->showsFinished, 1);
}

// The controller hears of the end before the level-up is handled, so with auto spin on it has already
// scheduled the next spin; only the screen's switch, which tells the controller too (as the machine
// screens' does), takes it back.
TEST_F(BigiconShowTest, ALevelUpDuringAutoSpinStartsNoFurtherSpin) {
    const struct Case {
        const char* name;
        bool levelUp;
        bool screenTellsController;
        bool nextSpin;
    } cases[] = {
        {"level-up", true, true, false},
        {"level-up on a screen that would not tell the controller", true, false, true},
        {"no level-up", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildVenue(8);
        screen->autoSpin = true;
        // Without this callback the screen's switch goes off alone and the controller keeps its
        // scheduled spin, as the second row expects.
        if (c.screenTellsController) screen->onStopAutoSpin = [this] { control->stopAutoSpin(); };
        auto r = plainResult();
        r->levelUp = c.levelUp ? 1 : 0;
        r->level = c.levelUp ? 6 : 5;
        landAndPresent(r);
        if (c.levelUp) {
            EXPECT_EQ(closeNextDialog(), "levelUpDialog");
        }
        ASSERT_TRUE(stepUntil([this] { return settled(); }));
        EXPECT_EQ(control->showsFinished, 1);
        EXPECT_EQ(UserData::level, r->level);
        // Read right at the settlement, while a scheduled spin is still waiting; the journal, read
        // two seconds later, shows whether it really started.
        EXPECT_EQ(control->isScheduled(GameBaseControl::kAutoSpinKey), c.nextSpin);
        t::stepSeconds(2);
        const auto& journal = screen->journal;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "autoSpinStart"), c.nextSpin ? 1 : 0);
        // The screen's own switch goes off at each level-up, whether or not the controller is
        // told. In the second row it is therefore off although one more spin starts.
        EXPECT_EQ(screen->autoSpin, !c.levelUp);
        leaveMachine();
        // The level is static too and has just become 6 in the level-up rows; the next row has to
        // start from 5 again.
        UserData::level = 5;
    }
}

TEST_F(BigiconShowTest, ALateDispatchLogsWithoutDashesAndTheWaitsCarryNoTag) {
    buildVenue(1);
    auto r = plainResult();
    r->spinWin = 3000;
    r->lineWinInfo = {{0, 3, 4, 3000}};
    for (auto& column : r->slot) column[1] = 3;
    landAndPresent(r);
    ASSERT_TRUE(stepUntil([this] { return screen->openDialog() != nullptr; }));
    // Ends the show while its dialog is still open, so closing the dialog below sends a dispatch
    // to a presentation that has already stopped.
    presentation->stopShow();
    // Throws away what was logged so far, so that the errors counted below come from closing the
    // dialog alone.
    engine::SystemLog::takeCaptured();
    screen->openDialog()->close();
    std::vector<std::string> errors;
    for (const auto& record : engine::SystemLog::takeCaptured()) {
        if (record.priority == engine::SystemLog::Priority::Error) errors.push_back(record.text);
    }
    // Fatal, because the checks that follow read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("illegal dispatch request."), std::string::npos);
    EXPECT_EQ(errors[0].find("request.-"), std::string::npos) << errors[0];
    for (const auto* wait : view().waitActions) {
        if (wait) {
            EXPECT_EQ(wait->getTag(), engine::Action::INVALID_TAG);
        }
    }
}

TEST_F(BigiconShowTest, TheBackdropPiecesAreTheCellLessSixAndTheSpecialsAnimateInTheirSquaresVersion) {
    // The same symbol has a different size in each venue: the wild is 3 x 3 in venue 4 and 2 x 2
    // in venue 8, the bonus the other way round. The scatter's file carries no size.
    const struct Case {
        int venue;
        int symbol;
        const char* file;
    } cases[] = {{4, W, "wildx3.json"}, {4, B, "bonusx2.json"}, {8, W, "wildx2.json"}, {8, B, "bonusx3.json"},
                 {1, Constant::SCATTER_ITEM, "scatter.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        buildVenue(c.venue);
        const float w = view().cellWidth;
        const float h = view().cellHeight;
        engine::Sprite* piece = view().backdropPieces[2][1];
        ASSERT_NE(piece, nullptr);
        // The 6 is taken off the whole width, not off each side: a cell 100 wide gets a piece 94
        // wide.
        EXPECT_FLOAT_EQ(piece->getContentSize().width, w - 6);
        EXPECT_FLOAT_EQ(piece->getContentSize().height, h - 6);

        auto r = plainResult();
        // Reel 1, row 0 is the lowest cell of the block's first reel, so a symbol that grows has
        // its corner there and the animation is found on that show cell.
        r->slot[1][0] = c.symbol;
        landAndPresent(r);
        ItemImpl* corner = view().showCells[1][0];
        ASSERT_TRUE(corner->skeleton);
        const std::string file = corner->skeleton->getSkeletonFile();
        // Keeps the part after the last slash: in "skeleton/wildx3.json" the slash is at 8, so the
        // name starts at 9. Without a slash, npos + 1 wraps to 0 and the whole string is kept.
        EXPECT_EQ(file.substr(file.rfind('/') + 1), c.file);
        leaveMachine();
    }
}

}  // namespace
