// The tournament, experience and cascade presentations, step by step on the virtual clock: where
// their steps differ from the standard presentation's, what each tells the screen, and, for the
// cascade, how a chain of results is shown one after the other and settled once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/data/Constant.h"
#include "core/fly/FlyingExp.h"
#include "machine/lines/FrameImpl.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/Wheel1.h"
#include "machine/show/ChampionShowImpl.h"
#include "machine/show/GeneralShowView.h"
#include "machine/show/HasexpShowImpl.h"
#include "machine/show/NinjaShowImpl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/spin/NinjaSpinImpl.h"
#include "machine/venues/Champion00Control.h"
#include "machine/venues/Champion01Control.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Sprite.h"
#include "tests/machine/support/ShowFixture.h"

namespace {

using lvtest::RecordingDialog;
using lvtest::dao::SpinResponse;
using lvtest::dao::SpinResponseList;
namespace t = engine::testing;

// The virtual clock advances in steps of this length, so the time tolerances below are given as
// multiples of it.
constexpr double kFrame = 1.0 / 60;
constexpr int W = Constant::WILD_ITEM;
constexpr int S = Constant::SCATTER_ITEM;
constexpr int B = Constant::BONUS_ITEM;
constexpr int X = Constant::EXP_ADD_ITEM;

engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

// A presentation fixture that also listens to the custom events, noting the controller's count of
// finished presentations when each arrives.
template <class Presentation>
class VariantFixture : public lvtest::ShowFixtureOf<lvtest::TracingShowOf<Presentation>> {
protected:
    using Base = lvtest::ShowFixtureOf<lvtest::TracingShowOf<Presentation>>;
    // The listeners are added after the base is set up. totalWin is static and starts from 0, so
    // that a test can compare it with the exact sum of its own wins.
    void SetUp() override {
        Base::SetUp();
        UserData::totalWin = 0;
        for (const char* name : {ChampionShowImpl::kRefreshEvent, Champion00Control::kRankCloseEvent}) {
            // The name is captured by value because the loop variable is gone when the event
            // comes. leaveMachine clears control, and an event arriving after that is noted with
            // -1.
            auto* listener = engine::EventListenerCustom::create(name, [this, name](engine::EventCustom*) {
                heard.push_back({name, this->control ? this->control->showsFinished : -1});
            });
            // A listener with a fixed priority isn't tied to a node and so doesn't go away with
            // the scene. That is why each one is kept in the list for TearDown.
            events()->addEventListenerWithFixedPriority(listener, 1);
            listeners.push_back(listener);
        }
    }
    // The callbacks hold a pointer to this fixture, so they must be removed before it ends, and
    // before the base takes the scene apart.
    void TearDown() override {
        for (auto* listener : listeners) events()->removeEventListener(listener);
        Base::TearDown();
    }
    // Looks for the whole text, not a part of it, among the texts recorded so far, so a message
    // that has since been replaced is still found.
    bool saidText(const std::string& text) const {
        const auto& texts = this->screen->recordingInfo->texts;
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // heard also holds the ranking's close events, so the refreshes are counted by name.
    int refreshes() const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [](const Heard& h) {
            return h.name == ChampionShowImpl::kRefreshEvent;
        }));
    }
    // Closes each celebration dialog as it opens until the balances are settled; the dialogs shown.
    std::vector<std::string> toSettlement(double seconds = 60) {
        // A presentation waits at an open dialog, so each one has to be closed before the next
        // step can come. The limit of 12 rounds ends the loop if nothing settles; each round may
        // use up the full time.
        for (int i = 0; i < 12 && !this->settled(); ++i) {
            this->stepUntil([this] { return this->settled() || this->screen->openDialog() != nullptr; }, seconds);
            if (RecordingDialog* dialog = this->screen->openDialog()) dialog->close();
        }
        return this->screen->dialogsShown();
    }
    // The bonus game's scene goes and the machine's comes back.
    void returnFromBonus() { engine::Director::getInstance()->popScene(); }
    void leaveMachine() {
        // Removing the control is what leaving the screen does. Two frames pass for whatever
        // follows from it, and the pointer is then cleared because the machine may no longer
        // exist.
        this->control->removeFromParent();
        t::stepFrames(2);
        this->control = nullptr;
    }

    // The count is taken at the moment of the event, which lets a test prove the order: 1 at the
    // first refresh means the controller had already been told.
    struct Heard {
        std::string name;
        int showsFinished;
    };
    std::vector<Heard> heard;
    std::vector<engine::EventListener*> listeners;
};

// ---- What the three share, each its own way ----

template <class Presentation>
struct Variant;
// The general template is declared but not defined, so a presentation added to the type list
// without its own entry here fails to compile.
template <>
struct Variant<ChampionShowImpl> {
    static constexpr int venue = 1000;
    static constexpr bool fits = false;
    // The tournament's message ends in 40 hyphens, unlike the text of the other two, so the exact
    // comparison also tells which variant logged it.
    static std::string illegal() { return "illegal dispatch request." + std::string(40, '-'); }
};
template <>
struct Variant<HasexpShowImpl> {
    static constexpr int venue = 5;
    static constexpr bool fits = true;
    static std::string illegal() { return "illegal dispatch request."; }
};
template <>
struct Variant<NinjaShowImpl> {
    static constexpr int venue = 9;
    static constexpr bool fits = true;
    static std::string illegal() { return "illegal dispatch request."; }
};

template <class Presentation>
class EveryVariantTest : public VariantFixture<Presentation> {};
using Presentations = ::testing::Types<ChampionShowImpl, HasexpShowImpl, NinjaShowImpl>;
// Each TYPED_TEST of this suite runs once per listed type. The fixture depends on the type
// parameter, so inherited members have to be reached through "this->".
TYPED_TEST_SUITE(EveryVariantTest, Presentations);

// The win label keeps within 100 points where the variant fits it, and a call after the
// presentation stopped only logs the variant's own text.
TYPED_TEST(EveryVariantTest, TheWinLabelsWidthAndALateCall) {
    // The venue has to be chosen before the machine is built for it.
    this->venue(Variant<TypeParam>::venue);
    this->build(true);
    // The machine screens' win label is larger than the test screen's.
    this->screen->recordingWin->setSystemFontSize(24);
    auto r = this->result();
    // Ten digits make the label wide, and the value still fits a signed 32-bit integer.
    r->spinWin = 1234567890;
    // The cascade takes its results from the list and not from the single reply, so a list of one
    // result lets the same test serve the three types.
    auto list = boost::make_shared<SpinResponseList>();
    list->responseList = {*r};
    NetworkData::spinResponseList = list;
    this->present(r);
    ASSERT_TRUE(this->stepUntil([this] { return this->settled(); }));
    lvtest::RecordingLabel& win = *this->screen->recordingWin;
    ASSERT_EQ(win.getString(), "1,234,567,890");
    // The label must be wider than 100 before scaling, otherwise the check of the fitted width
    // would prove nothing.
    ASSERT_GT(win.getContentSize().width, 100);
    if (Variant<TypeParam>::fits) {
        // The content size doesn't include the scale, so the width on the screen is the product of
        // the two.
        EXPECT_FLOAT_EQ(win.getContentSize().width * win.getScale(), 100);
    } else {
        EXPECT_FLOAT_EQ(win.getScale(), 1);
    }

    this->presentation->stopShow();
    // Drops earlier messages, so that the last one found afterwards comes from the late call.
    engine::SystemLog::takeCaptured();
    const std::size_t steps = this->presentation->steps.size();
    this->presentation->dispatchCenter();
    const auto logged = engine::SystemLog::takeCaptured();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().text, Variant<TypeParam>::illegal());
    // The late call adds no step: after stopShow the presentation logs and stays where it is.
    EXPECT_EQ(this->presentation->steps.size(), steps);
    // The list is static and would otherwise reach the next test.
    NetworkData::spinResponseList.reset();
}

// ---- The tournament machine ----

class ChampionShowTest : public VariantFixture<ChampionShowImpl> {
protected:
    using State = ChampionShowImpl::State;
    void SetUp() override {
        VariantFixture::SetUp();
        venue(1000);
    }
};

TEST_F(ChampionShowTest, AJackpotFlagWithABigWinOpensOnlyTheBigWinDialog) {
    build();
    auto r = result();
    // The result has both a jackpot and a win large enough for a celebration. In the tournament
    // just the big win is celebrated, and no text about the jackpot appears either.
    r->jackpotWin = 50000;
    r->spinWin = 3000;
    r->lineWinInfo = {{0, 1, 4, 3000}};
    present(r);
    EXPECT_EQ(toSettlement(), std::vector<std::string>{"bigWinDialog"});
    EXPECT_TRUE(saidText("Big Win: 3,000"));
    EXPECT_FALSE(std::any_of(screen->recordingInfo->texts.begin(), screen->recordingInfo->texts.end(),
                             [](const std::string& s) { return s.rfind("Jackpot", 0) == 0; }));
    const std::vector<int> states = presentation->states();
    // The length is checked first because the comparison below takes the first seven entries.
    // Later ones are left out, as the presentation goes on after it has settled.
    ASSERT_GE(states.size(), 7u);
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 7), (std::vector<int>{0, 10, 20, 30, 40, 42, 50}));
}

TEST_F(ChampionShowTest, ABonusGameComesFirstAndNoCelebrationFollowsIt) {
    build();
    auto r = result();
    r->spinWin = 9000;
    r->bonusTimes = 1;
    r->bonusSceneID = 1000;
    // Bonus symbols off every line still light: the tournament lights each one wherever it stands.
    r->slot[1][0] = B;
    r->slot[3][2] = B;
    r->lineWinInfo = {{0, 1, 5, 9000}};
    present(r);
    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_EQ(bonusGames, std::vector<int>{1000});
    EXPECT_TRUE(saidText("Bonus Game Times: 1"));
    EXPECT_TRUE(screen->dialogsShown().empty()) << "nothing before the bonus game";
    // The list ends at 11, where the bonus game starts; the presentation takes no further step
    // until the machine's scene is back.
    EXPECT_EQ(presentation->states(), (std::vector<int>{0, 10, 11}));
    // The time spent in the bonus game must not count: the wait measured below begins when the
    // scene returns, not when it was left.
    t::stepSeconds(2);
    const double back = now();
    returnFromBonus();
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kCelebration); }, 1));
    // The scene enters at the first frame step; two frames later (the third step after) it goes on.
    EXPECT_NEAR(presentation->timeOf(State::kCelebration) - back, 4 * kFrame, kFrame / 2);
    EXPECT_TRUE(toSettlement().empty()) << "no celebration after a bonus game";
    EXPECT_DOUBLE_EQ(UserData::totalWin, 9000);
}

TEST_F(ChampionShowTest, EverySettledSpinTellsTheTournamentScreenOnceAfterTheController) {
    build();
    // A plain win, then a spin that continues a free-spin series, then the series' last spin.
    auto plain = result();
    plain->spinWin = 600;
    plain->lineWin = 600;
    plain->lineWinInfo = {{1, 2, 3, 600}};
    present(plain);
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    // Eight seconds let the winning lines be shown over and over after the settlement, which must
    // not send the event again.
    t::stepSeconds(8);
    ASSERT_EQ(refreshes(), 1) << "the line loop tells nothing more";
    // The event found the count already at 1, so the controller was told before the tournament
    // screen.
    EXPECT_EQ(heard.back().showsFinished, 1) << "the controller hears first";

    // The running line loop must end before the next result is presented on the same machine.
    presentation->stopShow();
    auto freeSpin = result();
    freeSpin->isFreeSpin = true;
    // With spins left the series goes on by itself: the next spin starts, and neither the
    // controller nor the tournament screen is told of an end.
    freeSpin->freeSpinLeft = 3;
    freeSpin->lineWin = -1;
    present(freeSpin);
    ASSERT_TRUE(stepUntil([this] { return control->spinsStarted > 0; }, 5));
    EXPECT_EQ(refreshes(), 1) << "a free spin that goes on settles nothing";
    EXPECT_EQ(control->showsFinished, 1);

    presentation->stopShow();
    auto last = result();
    last->isFreeSpin = true;
    last->freeSpinLeft = 0;
    last->freeSpinTotalWin = 4200;
    present(last);
    ASSERT_TRUE(stepUntil([this] { return settled(); }, 5));
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(heard.back().showsFinished, 2);
    // At the end of the series the label shows its total of 4,200, not the win of the last spin.
    EXPECT_EQ(screen->recordingWin->getString(), "4,200");
}

// Every touch on a tournament machine closes the ranking panel before the reel machine judges it.
template <class Control>
class TouchOnly : public Control {
public:
    // Calls the base's init directly and skips that of the tournament control, so the test gets
    // the touch handling without the rest of the machine's set-up.
    bool init() override { return AbstractControl::init(); }
};

class ChampionTouchTest : public lvtest::MachineFixture {};

TEST_F(ChampionTouchTest, EveryTouchClosesTheRankingFirstAlsoWhileTheReelsTurn) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "1001" : "1000");
        SceneType::setCurrentIndex(second ? 1001 : 1000);
        // The two branches have different types, so one is cast to the common base for the
        // conditional expression to compile.
        AbstractControl* control = second ? static_cast<AbstractControl*>(makeMachine<TouchOnly<Champion01Control>>())
                                          : makeMachine<TouchOnly<Champion00Control>>();
        // The event is written into the view's own list of calls, which puts both into one
        // sequence whose order can be compared.
        auto* listener = engine::EventListenerCustom::create(Champion00Control::kRankCloseEvent,
                                                             [this](engine::EventCustom*) { view->calls.push_back("champRankClose"); });
        events()->addEventListenerWithFixedPriority(listener, 1);
        scene->addChild(control);
        t::stepFrames(1);
        UserData::gold = 10000;
        // Idle, together with enough gold, lets the first tap start a spin. The second touch then
        // meets turning reels without further preparation.
        control->idle = true;

        view->calls.clear();
        t::tap(inside());
        ASSERT_EQ(spin->spins.size(), 1u);
        ASSERT_GE(view->calls.size(), 2u);
        EXPECT_EQ(view->calls[0], "champRankClose");
        EXPECT_EQ(view->calls[1], "buttons off");

        // The reels turn: the touch shows the finger's trail, after the ranking closed.
        view->calls.clear();
        // The finger stays down while the calls are read, so that the list holds what the press
        // itself caused.
        t::touchDown(inside());
        ASSERT_GE(view->calls.size(), 2u);
        EXPECT_EQ(view->calls[0], "champRankClose");
        EXPECT_EQ(view->calls[1], "showParticle");
        t::touchUp(inside());

        // Outside the reels nothing starts, and the ranking still closes.
        view->calls.clear();
        t::tap(outside());
        EXPECT_EQ(view->calls, std::vector<std::string>{"champRankClose"});
        // The next round adds its own listener; leaving this one in place would note each closing
        // twice.
        events()->removeEventListener(listener);
        control->removeFromParent();
        t::stepFrames(1);
    }
    SceneType::setCurrentIndex(0);
}

// ---- The experience machines ----

class HasexpShowTest : public VariantFixture<HasexpShowImpl> {
protected:
    using State = HasexpShowImpl::State;
    void SetUp() override {
        VariantFixture::SetUp();
        venue(5);
    }
    // The flight needs a star layer on the screen, so a test that follows it calls this before it
    // presents a result.
    void withStars() {
        auto* stars = FlyingExp::create();
        screen->addChild(stars);
        screen->flyingExp = stars;
    }
};

TEST_F(HasexpShowTest, EveryShowCellCarriesTheExperienceWords) {
    build();
    for (int reel = 0; reel < presentation->showView->reelCount; ++reel) {
        // Row 0 stands for its reel here. The overlay must be there from the start, since the cell
        // shows it just when it changes to the experience symbol.
        ItemImpl* cell = presentation->showView->showCells[static_cast<std::size_t>(reel)][0];
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->overlayIndex, X) << reel;
        EXPECT_NE(cell->overlay, nullptr) << reel;
    }
}

TEST_F(HasexpShowTest, TheExperienceFliesThenTheLevelUpThenThePendingMission) {
    build();
    withStars();
    auto r = result();
    // Two experience symbols on different reels: the flight starts one pair of stars for each,
    // which gives the 2 x 2 used stars checked below.
    r->slot[1][0] = X;
    r->slot[3][2] = X;
    r->experience = 4321;
    r->levelUp = 1;
    r->level = 6;
    lvtest::dao::MissionStar star;
    lvtest::dao::MissionTask task;
    // Five of five makes the task complete, and it is this finished mission that opens the dialog
    // after the level-up.
    task.count = 5;
    task.total = 5;
    star.taskList.push_back(task);
    r->nodeInfo.starList.push_back(star);
    present(r);

    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kExpAdd); }));
    EXPECT_EQ(screen->flyingExp->getPool().usedCount(), 2u * 2u) << "each symbol's first pair of stars is off";
    // The new experience is stored when the flight begins, not when the stars land.
    EXPECT_DOUBLE_EQ(UserData::experience, 4321);
    EXPECT_EQ(screen->journal.back(), "showResult");
    EXPECT_TRUE(screen->dialogsShown().empty()) << "the level-up waits for the flight";
    EXPECT_EQ(presentation->showView->frames->isFrameShow(1, 0), true);

    EXPECT_EQ(closeNextDialog(), "levelUpDialog");
    const double highlight = presentation->showView->durationOf(GeneralShowView::kExpKind) + GeneralShowView::kWaitExtra;
    // The step lasts as long as the highlight of the experience symbols plus a fixed extra, and
    // the level-up dialog comes only after that.
    EXPECT_NEAR(presentation->timeOf(State::kExpAddEnd) - presentation->timeOf(State::kExpAdd), highlight, 2 * kFrame);
    ASSERT_TRUE(stepUntil([this] { return screen->missionDialog->isShown(); }, 2));
    // The presentation stands still at the open mission dialog; dismissing it is what lets the
    // free-spin step and the settlement follow.
    EXPECT_FALSE(presentation->reached(State::kFreeSpins));
    screen->missionDialog->dismiss(true);
    ASSERT_TRUE(stepUntil([this] { return settled(); }, 5));
    const std::vector<int> states = presentation->states();
    ASSERT_GE(states.size(), 10u);
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 10), (std::vector<int>{0, 10, 20, 30, 40, 41, 50, 51, 60, 62}));
    EXPECT_EQ(UserData::level, 6);
}

TEST_F(HasexpShowTest, ABonusGameWithAMegaWinOpensTheMegaDialogOnceTheBonusIsBack) {
    build();
    auto r = result();
    r->spinWin = 9000;
    r->bonusTimes = 2;
    r->bonusSceneID = 5;
    r->lineWinInfo = {{0, 12, 3, 0}, {1, 1, 5, 9000}};
    present(r);
    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_TRUE(saidText("Bonus Game Times: 2"));
    // The celebration is put off while the bonus game is due. Unlike in the tournament it isn't
    // dropped: the mega win opens its dialog after the return.
    EXPECT_TRUE(screen->dialogsShown().empty());
    returnFromBonus();
    EXPECT_EQ(closeNextDialog(5), "megaWinDialog");
    EXPECT_TRUE(saidText("Mega Win: 9,000"));
    ASSERT_TRUE(stepUntil([this] { return settled(); }, 10));
}

TEST_F(HasexpShowTest, CelebrationsAndTheFreeSpinTotal) {
    struct Case {
        const char* name;
        int spinWin;
        double jackpotWin;
        std::vector<std::vector<int32_t>> lines;
        std::vector<std::string> dialogs;
        std::string said;
    };
    // The jackpot case has a win of 3,000 besides, yet a single dialog is expected. Its text cuts
    // the fraction off: 70,000.5 is shown as 70,000.
    const Case cases[] = {
        {"five in a row", 600, 0, {{0, 1, 5, 600}}, {"fiveOfAKindDialog"}, "Five in Row: "},
        {"a jackpot leaves out the big win", 3000, 70000.5, {{0, 13, 5, 3000}}, {"jackpotDialog"}, "Jackpot: 70,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        auto r = result();
        r->spinWin = c.spinWin;
        r->jackpotWin = c.jackpotWin;
        r->lineWinInfo = c.lines;
        present(r);
        EXPECT_EQ(toSettlement(), c.dialogs);
        EXPECT_TRUE(saidText(c.said));
        // Each case gets a machine of its own; without this the next build would start with the
        // last one still on the screen.
        leaveMachine();
    }

    // A free spin with spins left: at 62 the total win becomes the series' total.
    build();
    UserData::totalWin = 800;
    auto r = result();
    r->isFreeSpin = true;
    r->spinWin = 300;
    r->freeSpinLeft = 4;
    // The fraction tells cutting from rounding: 12345.9 must become 12345 and not 12346. The total
    // replaces the 800 set above; the spin's 300 isn't added to it.
    r->freeSpinTotalWin = 12345.9;
    r->lineWin = -1;
    present(r);
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kNextFreeSpin); }));
    EXPECT_DOUBLE_EQ(UserData::totalWin, 12345);
    EXPECT_EQ(screen->recordingWin->getString(), "12,345");
    EXPECT_EQ(screen->box.getSpinsLeft(), 4);
    ASSERT_TRUE(stepUntil([this] { return control->spinsStarted == 1; }, 2));
    // The next free spin has started, but the controller hasn't been told of a finished
    // presentation, because that belongs to the end of the series.
    EXPECT_EQ(control->showsFinished, 0);
}

// ---- The cascade ----

GameBaseSpin* ninjaReels(GameBaseControl* control) { return NinjaSpinImpl::create(control); }

// A chain of results lives in the static NetworkData::spinResponseList, which is made anew for
// each test and dropped after it. Tests that look at the symbols on the reels build the machine
// with ninjaReels; the others do without.
class NinjaShowTest : public VariantFixture<NinjaShowImpl> {
protected:
    using State = NinjaShowImpl::State;
    void SetUp() override {
        VariantFixture::SetUp();
        venue(9);
        // Loads the dart under the file name that the chain test later looks for among the played
        // sounds.
        MusicPlayer::getInstance()->preloadEffect("dart", "dart.mp3", false);
        NetworkData::spinResponseList = boost::make_shared<SpinResponseList>();
    }
    void TearDown() override {
        NetworkData::spinResponseList.reset();
        VariantFixture::TearDown();
    }
    // A chain's result: ordinary symbols, the given win and balances.
    static SpinResponse link(int spinWin, double gold) {
        // A copy by value, so each result of a chain can be changed without touching the others. A
        // winning line is added for a positive win alone, because a line without a win would still
        // be something to show.
        SpinResponse r = *result();
        r.spinWin = spinWin;
        r.lineWin = spinWin;
        r.gold = gold;
        if (spinWin > 0) r.lineWinInfo = {{0, 3, 3, spinWin}};
        return r;
    }
    // What the next result shows after the row is cleared: the cells above drop a row, a new top.
    static SpinResponse cleared(const SpinResponse& from, int row, int spinWin, double gold) {
        // Rows count from the bottom, so erasing an entry lets the ones above it fall and
        // push_back fills the top. With row 1 cleared, {1, 2, 3, 4} becomes {1, 3, 4, 5}. The row
        // must exist in each column.
        SpinResponse next = link(spinWin, gold);
        next.slot = from.slot;
        for (auto& column : next.slot) {
            column.erase(column.begin() + row);
            column.push_back(5);
        }
        return next;
    }
    // The reels stand on the chain's first result and the presentation begins.
    void presentChain(std::vector<SpinResponse> results) {
        NetworkData::spinResponseList->responseList = std::move(results);
        // The list needs at least one result here. The presented one is a copy, separate from the
        // entry in the list.
        auto first = boost::make_shared<SpinResponse>(NetworkData::spinResponseList->responseList.front());
        // On a machine built without the cascade's own reels the cast gives null, and the symbols
        // are simply not placed.
        if (auto* reels = dynamic_cast<GeneralSpinImpl*>(control->spin)) {
            for (int reel = 0; reel < reels->reelCount; ++reel) {
                Wheel1* wheel = reels->wheelAt(reel);
                for (int order = 1; order <= wheel->rows(); ++order) {
                    // Orders on a reel start at 1 and rows in a slot at 0, so order 1 takes entry
                    // 0. The cells must match the first result before the darts can clear a row of
                    // it.
                    wheel->itemAtOrder(order)->change(first->slot[static_cast<std::size_t>(reel)][static_cast<std::size_t>(order - 1)], 1);
                }
            }
        }
        present(first);
    }
    std::vector<std::vector<int>> reelsShown() const {
        std::vector<std::vector<int>> shown;
        // The cast isn't checked for null, so this may be called only on a machine built with
        // ninjaReels.
        auto* reels = dynamic_cast<GeneralSpinImpl*>(control->spin);
        for (int reel = 0; reel < reels->reelCount; ++reel) {
            std::vector<int> column;
            Wheel1* wheel = reels->wheelAt(reel);
            for (int order = 1; order <= wheel->rows(); ++order) column.push_back(wheel->itemAtOrder(order)->symbol);
            shown.push_back(column);
        }
        return shown;
    }
    // Copies the reply's columns into plain int vectors, so that they can be compared directly
    // with reelsShown.
    static std::vector<std::vector<int>> slotOf(const SpinResponse& r) {
        std::vector<std::vector<int>> slot;
        for (const auto& column : r.slot) slot.emplace_back(column.begin(), column.end());
        return slot;
    }
    int dartsOnScreen() const {
        int darts = 0;
        for (engine::Node* child : screen->getChildren()) {
            // The darts carry no name; they are told from the screen's other children by their z
            // order and by being sprites.
            if (child->getLocalZOrder() == GeneralShowView::kDartZOrder && dynamic_cast<engine::Sprite*>(child)) ++darts;
        }
        return darts;
    }
};

TEST_F(NinjaShowTest, AChainOfThreeDartsItsWildsRowAndSettlesOnceWithTheLast) {
    build(false, &ninjaReels);
    SpinResponse first = link(500, 10000);
    // The wild in row 1 decides which row the darts clear, so the second result has to be this one
    // with row 1 taken out.
    first.slot[2][1] = W;
    // The second's wild dropped in at the top of reel 1.
    SpinResponse second = cleared(first, 1, 200, 10200);
    second.slot[1][3] = W;
    SpinResponse third = cleared(second, 3, 300, 10500);
    third.diamond = 44;
    presentChain({first, second, third});
    // The index of the last result, not their number: three results give 2.
    EXPECT_EQ(presentation->chainLast, 2);

    // The first result runs to 60, draws its lines once, and the darts fly.
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kChainNext); }));
    EXPECT_EQ(presentation->states(), (std::vector<int>{0, 10, 20, 30, 40, 50, 52, 60, 61, 62}));
    EXPECT_TRUE(played("dart.mp3"));
    // One wild in the row sends out two darts.
    EXPECT_EQ(dartsOnScreen(), 2);
    EXPECT_FALSE(dynamic_cast<GeneralSpinImpl*>(control->spin)->wheelAt(3)->itemAtOrder(2)->isVisible())
        << "row 1 is cleared as the darts are thrown";
    // The balances wait for the end of the chain, so leaving the machine now would still have to
    // settle them.
    EXPECT_TRUE(presentation->balancePending);
    EXPECT_EQ(control->showsFinished, 0);

    // Row 1: the next result starts (4 - 1) x 0.5 + 0.7 s later, the reels on it.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kStart, 1) >= 0; }));
    // timeOf counts the occurrences of a state from 0, so (kStart, 1) is the start of the second
    // result, and it gives -1 for one that hasn't come.
    EXPECT_NEAR(presentation->timeOf(State::kStart, 1) - presentation->timeOf(State::kChainNext, 0), 2.2, 2 * kFrame);
    EXPECT_EQ(dartsOnScreen(), 0) << "the darts went 0.5 s after landing";
    EXPECT_EQ(reelsShown(), slotOf(second));
    EXPECT_EQ(presentation->chainIndex, 1);

    // Row 3 of the second: 1.2 s, before its cell has dropped (1.5 s); then the third settles at 70
    // with the sum of the wins.
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    EXPECT_NEAR(presentation->timeOf(State::kStart, 2) - presentation->timeOf(State::kChainNext, 1), 1.2, 2 * kFrame);
    t::stepSeconds(0.5);
    EXPECT_EQ(reelsShown(), slotOf(third));
    // 500 + 200 + 300 = 1000: the wins add up over the chain, while gold and diamonds are taken
    // from the last result, whose balances already include the earlier ones.
    EXPECT_DOUBLE_EQ(UserData::totalWin, 1000);
    EXPECT_DOUBLE_EQ(UserData::gold, 10500);
    EXPECT_DOUBLE_EQ(UserData::diamond, 44);
    // Three results were shown, but the controller hears of one finished presentation.
    EXPECT_EQ(control->showsFinished, 1);
    EXPECT_EQ(presentation->timeOf(State::kChainLines, 3), -1) << "the last result goes from 60 to 70";
    EXPECT_EQ(screen->recordingWin->getString(), "1,000");
    EXPECT_TRUE(screen->dialogsShown().empty());
}

TEST_F(NinjaShowTest, ABonusOfTheFirstResultWaitsForTheLast) {
    build(false, &ninjaReels);
    SpinResponse first = link(0, 10000);
    // The wild in row 0 is what makes the chain go on, so the bonus is met while another result is
    // still to come.
    first.slot[1][0] = W;
    first.bonusTimes = 1;
    first.bonusSceneID = 9;
    first.lineWinInfo = {{0, 12, 3, 0}};
    SpinResponse second = cleared(first, 0, 400, 10400);
    presentChain({first, second});
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kChainNext); }));
    EXPECT_TRUE(saidText("Bonus Game Times: 1"));
    EXPECT_TRUE(bonusGames.empty()) << "the chain goes on first";
    // The bonus is announced right away, but its game is only noted here and starts once the last
    // result is on.
    EXPECT_EQ(presentation->bonusTotal, 1);

    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_EQ(bonusGames, std::vector<int>{9});
    // The second result has no bonus of its own; the scene with the id 9 comes from the first.
    EXPECT_EQ(presentation->chainIndex, 1);
    EXPECT_EQ(presentation->steps.back().state, State::kBonus) << "from state 20 of the last result";
    // The state came once, with the first result. The game itself was started from the last
    // result's kBonus step.
    EXPECT_EQ(presentation->timeOf(State::kBonusGame, 1), -1);
    const std::size_t atBonus = presentation->steps.size();
    t::stepSeconds(1);
    returnFromBonus();
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    ASSERT_GT(presentation->steps.size(), atBonus);
    // atBonus is the number of steps taken before the game, so this entry is the first one after
    // it. It also shows that nothing moved during the second spent in the bonus scene.
    EXPECT_EQ(presentation->steps[atBonus].state, State::kCelebration) << "on at 30, with the last result";
    EXPECT_DOUBLE_EQ(UserData::gold, 10400);
}

TEST_F(NinjaShowTest, ASingleResultStartsItsBonusAtOnceAndSettlesAt70) {
    build();
    SpinResponse only = link(700, 9000);
    only.bonusTimes = 1;
    only.bonusSceneID = 9;
    only.lineWinInfo = {{0, 12, 3, 0}, {1, 3, 3, 700}};
    presentChain({only});
    // The first result is also the last one, so the bonus has nothing to wait for.
    EXPECT_EQ(presentation->chainLast, 0);
    ASSERT_TRUE(stepUntil([this] { return !bonusGames.empty(); }));
    EXPECT_EQ(presentation->steps.back().state, State::kBonusGame);
    returnFromBonus();
    // Waits until a line is shown for the second time, which is well into the loop, so the absence
    // of the chain's states below isn't just a matter of time.
    ASSERT_TRUE(stepUntil([this] { return presentation->timeOf(State::kLine, 1) >= 0; }));
    EXPECT_FALSE(presentation->reached(State::kChainLinesEnd));
    EXPECT_FALSE(presentation->reached(State::kChainNext));
    EXPECT_TRUE(presentation->reached(State::kSettle));
    EXPECT_DOUBLE_EQ(UserData::gold, 9000);
    EXPECT_DOUBLE_EQ(UserData::totalWin, 700);
    EXPECT_EQ(control->showsFinished, 1);
}

TEST_F(NinjaShowTest, FreeSpinsPayNothingUntilTheChainSettles) {
    build();
    // A chain of two free spins with spins left after it: 52 waits for the last result, 53 starts the
    // next spin and nothing is paid.
    SpinResponse first = link(100, 11000);
    first.isFreeSpin = true;
    first.freeSpinLeft = 3;
    first.freeSpinTotalWin = 100;
    SpinResponse second = link(0, 11100);
    // Whether the chain belongs to a free spin is taken from its first result; this flag is false
    // here, and the next spin still starts by itself.
    second.isFreeSpin = false;
    second.freeSpinLeft = 3;
    second.freeSpinTotalWin = 100;
    second.lineWin = -1;
    // A value that occurs in neither result, so an early pay-out would show.
    UserData::gold = 5;
    presentChain({first, second});
    ASSERT_TRUE(stepUntil([this] { return control->spinsStarted == 1; }));
    EXPECT_EQ(presentation->timeOf(State::kNextFreeSpin, 1), -1);
    // The first result also had spins left, but the step that starts the next spin waited until
    // the second result had begun.
    EXPECT_GE(presentation->timeOf(State::kNextFreeSpin, 0), presentation->timeOf(State::kStart, 1));
    EXPECT_DOUBLE_EQ(UserData::gold, 5) << "no pay-out before the settlement";
    EXPECT_EQ(control->showsFinished, 0);

    // The series' last spin: the chain's first result was a free spin; the box keeps the total.
    presentation->stopShow();
    SpinResponse last = link(0, 11300);
    last.isFreeSpin = true;
    last.freeSpinTotalWin = 300;
    SpinResponse after = link(200, 11300);
    after.freeSpinTotalWin = 300;
    presentChain({last, after});
    ASSERT_TRUE(stepUntil([this] { return settled(); }));
    EXPECT_EQ(screen->box.getSpinsLeft(), 0);
    // The label ends on the series' total of 300 and not on the 200 of the chain's last result.
    EXPECT_EQ(screen->recordingWin->texts.back(), "300");
    EXPECT_DOUBLE_EQ(UserData::gold, 11300);
}

TEST_F(NinjaShowTest, LeavingMidChainSettlesWithTheLastResult) {
    build(false, &ninjaReels);
    SpinResponse first = link(500, 10000);
    first.slot[2][1] = W;
    SpinResponse second = cleared(first, 1, 200, 10777);
    second.diamond = 55;
    presentChain({first, second});
    UserData::bonusWin = 0;
    ASSERT_TRUE(stepUntil([this] { return presentation->reached(State::kChainNext); }));
    // Gold gained elsewhere in the meantime is added at the settlement: 10,777 + 23 = 10,800.
    UserData::addtionGetGold = 23;
    // The second result hasn't been shown yet, but leaving still settles with its gold and
    // diamonds, so nothing won in the chain is lost.
    leaveMachine();
    EXPECT_DOUBLE_EQ(UserData::gold, 10800);
    EXPECT_DOUBLE_EQ(UserData::diamond, 55);
}

TEST_F(NinjaShowTest, AChainWithoutResultsSettlesTheCachedResultAtOnce) {
    build();
    engine::SystemLog::takeCaptured();
    auto cached = boost::make_shared<SpinResponse>(link(0, 7777));
    // The list exists but is empty, so the cascade falls back on the cached result and takes its
    // gold of 7,777.
    NetworkData::spinResponseList->responseList.clear();
    present(cached);
    // No frame is stepped between present and this check: the settlement happens within the call
    // itself.
    EXPECT_TRUE(settled());
    EXPECT_DOUBLE_EQ(UserData::gold, 7777);
    EXPECT_EQ(control->showsFinished, 1);
    const auto logged = engine::SystemLog::takeCaptured();
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const auto& line) { return line.text.find("a cascade without results") != std::string::npos; }));
}

}  // namespace
