// The card double-up game against the test server, started from the card table's guess button and
// settled by the card table when its scene is back: the labels each guess reply sets, the buttons
// while a card moves or a reply waits, the record of the last faces, the result dialog's count, and
// on every way out the gold the card table settles at equal to the server's.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bonus/BonusFactory.h"
#include "bonus/casino/CasinoBonusCard.h"
#include "bonus/casino/CasinoBonusView.h"
#include "bonus/over/CasinoBonusOver.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/fly/AllFlyingManager.h"
#include "core/navigation/GameManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/StaticAutoRelease.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractCasinoControl.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/venues/ControlFactory.h"
#include "machine/venues/VenueAssembly.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/labels/Label.h"
#include "screens/CasinoViewImpl.h"
#include "screens/LevelUpDialog.h"
#include "testserver/Scenario.h"
#include "tests/bonus/support/BonusServerFixture.h"
#include "tests/net/GameCommandsFixture.h"

namespace {

namespace t = engine::testing;
using testserver::FixedBonus;
using testserver::Forced;

// The place id becomes 20006 from this, and the same number is expected as the click's sceneID and
// in the "bonus 6" log line.
constexpr int kCasino = 6;

// The script's first list holds the faces the replies turn up, the second the win after each
// guess. Tests that set the reply themselves leave it empty.
FixedBonus cardRound(std::int32_t stake, std::vector<std::vector<std::int32_t>> script = {}, std::int32_t times = 5) {
    FixedBonus fixed;
    fixed.toWin = stake;
    fixed.times = times;
    fixed.script = std::move(script);
    return fixed;
}

// A test runs spinForGuess(), guess(), play() and then backOnTable(). The helpers use ASSERT,
// which leaves only the helper itself, so a null view is checked again in the tests.
class CasinoBonusTest : public gamecmd::GameCommandsTest {
protected:
    void SetUp() override {
        GameCommandsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the set-up would go on without what it prepares.
        if (HasFatalFailure()) return;
        lvtest::setUpBonusScreen();
        // The screens and the bonus scene loader are static, so they outlive a test; TearDown puts
        // the old screens back.
        savedScreens = VenueAssembly::screens;
        VenueAssembly::screens.casino = &CasinoViewImpl::create;
        GameManager::scenes.bonusGame = &BonusFactory::load;
        TopPanel::getInstance()->setParentAndzOrder(nettest::runningScene(), 500);
        AllFlyingManager::getInstance()->setParentAndzOrder(nettest::runningScene(), 601);
        // The record is shared through a singleton. Faces left by an earlier test would already
        // lie in the history row of the next game.
        LocalData::getInstance().casinoGuessRecord.clear();
        // Comes last because the control built here must find the casino screen and the panels
        // already set up.
        enter();
    }
    void TearDown() override {
        // The control is handed over first, while the top panel, the flying manager and the
        // tutorial manager it was used with still exist.
        lvtest::leaveBonusScreen(control);
        GameManager::scenes.bonusGame = nullptr;
        VenueAssembly::screens = savedScreens;
        TutorialManager::destroyInstance();
        StaticAutoRelease::purge();
        TopPanel::destroyInstance();
        AllFlyingManager::destroyInstance();
        SceneType::setCurrentIndex(0);
        LocalData::getInstance().casinoGuessRecord.clear();
        GameCommandsTest::TearDown();
    }

    // The card table on the running scene, its first deal landed.
    void enter() {
        // The place, the scene index and the bet are set before the control is created, so the
        // table starts on venue 6 with the first bet.
        UserData::placeId = 20000 + kCasino;
        SceneType::setCurrentIndex(kCasino);
        UserData::betId = 0;
        UserData::refreshBet();
        server.scenario().clear();
        control = dynamic_cast<AbstractCasinoControl*>(ControlFactory::create(kCasino));
        ASSERT_NE(control, nullptr);
        screen = dynamic_cast<CasinoViewImpl*>(control->view);
        ASSERT_NE(screen, nullptr);
        // Kept so that backOnTable() can tell the table's own scene from the scene of the bonus
        // game.
        machineScene = nettest::runningScene();
        machineScene->addChild(control);
        ASSERT_TRUE(nettest::stepUntil([this] { return screen->buttonEnabled; }));
    }

    double serverGold() {
        // Stays -1 if the server has no account for the user, so a comparison with real gold fails
        // instead of passing by chance.
        double gold = -1;
        server.withState([&gold](testserver::GameState& s) {
            if (testserver::Account* a = s.find(UserData::uid)) gold = a->gold;
        });
        return gold;
    }
    std::size_t clicks() { return server.journal().count("bonus/click"); }
    // -1 means no spin has been answered yet, which the check for a win above 0 in spinForGuess()
    // also rejects.
    int spinWin() const { return NetworkData::spinResponse ? NetworkData::spinResponse->totalWin : -1; }

    // A spin that offers the guess; `fixed` replaces the round it opens.
    void spinForGuess(const std::optional<FixedBonus>& fixed = std::nullopt) {
        // Tries are counted from 1 over the whole journal: after two spins the next is try 3. Only
        // that spin is forced to open a bonus.
        const int tryNumber = static_cast<int>(server.journal().count("game/spin")) + 1;
        ASSERT_TRUE(server.scenario().force("game/spin", tryNumber, kCasino, Forced::Bonus));
        // Must be set before the spin is clicked, since the spin opens the round.
        if (fixed) server.scenario().nextBonus(*fixed);
        screen->clickSpinButton(nullptr);
        ASSERT_TRUE(nettest::stepUntil([this] {
            // Run on every step, because a spin can raise the level and the table then waits
            // behind the dialog until its button is pressed.
            collectLevelUp();
            return screen->guessButton->isVisible() && screen->buttonEnabled;
        }));
        ASSERT_GT(spinWin(), 0) << "the guess game stakes the spin's win";
        // Client and server start the guess with equal gold, so a difference found later comes
        // from the bonus game or its settling.
        ASSERT_DOUBLE_EQ(UserData::gold, serverGold());
    }

    // A new level's dialog waits for its collect button, as a player presses it.
    void collectLevelUp() {
        auto* levelUp = dynamic_cast<LevelUpDialog*>(screen->levelUpDialog);
        // All of these must hold before the tap: the dialog is shown and attached, and its menu is
        // visible and fully opaque, so the button is not pressed while it still fades in.
        if (levelUp && levelUp->isShown() && levelUp->getParent() && levelUp->getMenu()->isVisible() &&
            levelUp->getMenu()->getOpacity() == 255) {
            t::tapNode(levelUp->getCollectButton());
        }
    }
    // Searches the scene anew on each call and gives null once the game is gone, so a wait can
    // poll it without holding a pointer to a freed view.
    static CasinoBonusView* find() { return lvtest::findOnScene<CasinoBonusView>(); }
    // The guess button pressed; stepped until the first card waits for a guess (or the game went).
    CasinoBonusView* guess() {
        screen->clickGuessButton(nullptr);
        nettest::stepUntil([] {
            CasinoBonusView* v = find();
            // The red button alone is not enough: the loading must be gone too. A missing or
            // returned view also ends the wait, so a refused game does not run into the time
            // limit.
            return v == nullptr || v->isReturned() || (v->getLoading() == nullptr && v->redButton()->isEnabled());
        });
        return find();
    }
    // Steps until the next card waits for a guess, or the game ends.
    static bool nextCard(CasinoBonusView* view) {
        // True also when the game has ended, so play() has to check isReturned() before it taps.
        return nettest::stepUntil([view] { return view->isReturned() || view->redButton()->isEnabled(); });
    }
    // Plays guesses in order (kRed or kBlack), each as soon as its card waits.
    static void play(CasinoBonusView* view, const std::vector<int>& guesses) {
        for (int g : guesses) {
            ASSERT_TRUE(nextCard(view));
            ASSERT_FALSE(view->isReturned());
            t::tapNode(g == CasinoBonusView::kRed ? view->redButton() : view->blackButton());
            // The guess is out as soon as the button is tapped. play() does not wait for the last
            // reply, so its callers step on until that has been handled.
            ASSERT_TRUE(view->isWaiting());
        }
    }
    // Back on the card table once the fade has ended and its onEnter settled; the coins at rest.
    void backOnTable(CasinoBonusView* view) {
        // Given its own limit of 30 s, since the end of the game may still have a card, a dialog
        // count and a closing timer before it.
        ASSERT_TRUE(nettest::stepUntil([view] { return view->isReturned(); }, std::chrono::milliseconds(30000)));
        ASSERT_TRUE(nettest::stepUntil([this] { return nettest::runningScene() == machineScene; }));
        ASSERT_TRUE(nettest::stepUntil([] {
            TopPanel* bar = TopPanel::getInstance();
            // Both conditions are needed: before the coins start to roll there is no running
            // action either, but the number shown is still the old one.
            return bar->getGoldNumber()->getNumberOfRunningActions() == 0 && bar->getGoldShown() == UserData::gold;
        }));
    }
    // The last "bonus/click" the server got.
    std::optional<gamecmd::dao::SimpleRequest> lastClick() {
        auto entry = server.journal().last("bonus/click");
        gamecmd::dao::SimpleRequest click;
        // No click in the journal and one that cannot be decoded both give an empty result.
        if (!entry || !entry->decode(click)) return std::nullopt;
        return click;
    }

    VenueAssembly::Screens savedScreens;
    AbstractCasinoControl* control = nullptr;
    CasinoViewImpl* screen = nullptr;
    engine::Scene* machineScene = nullptr;
};

// A missing label reads as "(none)", so the comparison fails with a readable text instead of a
// crash.
std::string text(TextSprite* label) { return label ? label->getString() : "(none)"; }

TEST_F(CasinoBonusTest, ARightGuessShowsTheRepliesWinAndCounterAndTheButtonsWaitForReplyAndCard) {
    spinForGuess(cardRound(1000));
    CasinoBonusView* view = guess();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->stake(), 1000);
    EXPECT_EQ(text(view->winLabel()), "1,000");
    EXPECT_EQ(text(view->nextWinLabel()), "2,000");
    EXPECT_EQ(text(view->counterLabel()), "5");
    EXPECT_EQ(UserData::bonusWin, 1000) << "the stake, until a guess says otherwise";

    gamecmd::dao::SimpleResponse reply;
    reply.__set_succeed(true);
    reply.__set_inum2(1);
    reply.__set_dnum1(2000);
    // The count is 3 on purpose: a game counting down from 5 by itself would show 4, so the label
    // proves which number it takes.
    reply.__set_inum1(3);
    const int tryNumber = static_cast<int>(clicks()) + 1;
    server.scenario().reply("bonus/click", tryNumber, reply);
    // The reply is set and held for the same try, which keeps the game waiting for as long as the
    // test needs to look at the buttons.
    server.scenario().hold("bonus/click", tryNumber);
    t::tapNode(view->redButton());
    // The reply waits: no second guess, but the win may be taken.
    for (int frame = 0; frame < 10; ++frame) {
        t::stepFrames(1);
        EXPECT_FALSE(view->redButton()->isEnabled());
        EXPECT_FALSE(view->blackButton()->isEnabled());
        EXPECT_TRUE(view->takeWinButton()->isEnabled());
        EXPECT_TRUE(view->isWaiting());
    }
    server.scenario().release("bonus/click");
    ASSERT_TRUE(nettest::stepUntil([view] { return !view->isWaiting(); }));
    const auto click = lastClick();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->sceneID, kCasino);
    EXPECT_EQ(click->msg, "");
    // The colour guessed travels in inum1; msg stays empty.
    EXPECT_EQ(click->inum1, CasinoBonusView::kRed);

    // The back of the pile is the card being guessed. The pointer is taken now because the next
    // card becomes the back once this one has moved to the history.
    CasinoBonusCard* card = view->pile().back();
    // The extra 0.02 s puts the check just past the end of the flip, not on its last frame.
    t::stepSeconds(CasinoBonusView::kFlipTime + 0.02);
    EXPECT_EQ(card->face(), 1);
    EXPECT_TRUE(card->front()->isVisible());
    EXPECT_EQ(text(view->winLabel()), "2,000");
    // The next win is twice the win of the reply: 2 x 2000.
    EXPECT_EQ(text(view->nextWinLabel()), "4,000");
    EXPECT_EQ(text(view->counterLabel()), "3") << "the reply's count, not the game's own";
    EXPECT_EQ(UserData::bonusWin, 2000);
    EXPECT_EQ(view->guessesMade(), 1);
    // The card goes right and the next one comes to the centre: 0.5 s rest, 0.5 s each move.
    bool offBeforeDealt = true;
    const bool dealt = nettest::stepUntil([&] {
        // Looks at each step on which a card is being dealt or the top card is not at the centre
        // (0, 16); one button enabled on such a step makes the flag false for good.
        if (view->isDealing() || view->pile().back()->getPosition() != engine::Vec2(0, 16)) {
            offBeforeDealt = offBeforeDealt && !view->redButton()->isEnabled() && !view->blackButton()->isEnabled();
        }
        return view->redButton()->isEnabled();
    });
    ASSERT_TRUE(dealt);
    EXPECT_TRUE(offBeforeDealt) << "red and black stay off while a card moves";
    EXPECT_EQ(card->getPosition(), CasinoBonusView::historyPosition(0));
    EXPECT_FLOAT_EQ(card->getScale(), 0.5f);
    EXPECT_EQ(view->pile().size(), 4u);
    // The very card that was guessed lies in the history, at half size; it is moved there, not
    // copied.
    EXPECT_EQ(view->history().front(), card);
}

TEST_F(CasinoBonusTest, AReplyNamingNoFaceIsLoggedTheCardStaysDownAndTheRecordKeepsOnlyFaces) {
    spinForGuess(cardRound(1000));
    CasinoBonusView* view = guess();
    ASSERT_NE(view, nullptr);
    gamecmd::dao::SimpleResponse reply;
    reply.__set_succeed(true);
    // The faces in these tests run from 0 to 3, so 7 names none, while the win and the count in
    // the same reply are still valid.
    reply.__set_inum2(7);
    reply.__set_dnum1(2000);
    reply.__set_inum1(4);
    server.scenario().reply("bonus/click", static_cast<int>(clicks()) + 1, reply);
    // Empties the log first, so the line found below was written by this guess.
    engine::SystemLog::takeCaptured();
    CasinoBonusCard* card = view->pile().back();
    t::tapNode(view->blackButton());
    // The guess counts as made even without a face, and the next card is dealt as usual.
    ASSERT_TRUE(nettest::stepUntil([view] { return view->guessesMade() == 1; }));
    bool logged = false;
    for (const auto& r : engine::SystemLog::takeCaptured()) {
        logged = logged || r.text.find("bonus 6: the server's card 7 is no face; it stays face down") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(card->face(), CasinoBonusCard::kBack);
    EXPECT_TRUE(LocalData::getInstance().casinoGuessRecord.empty());
    EXPECT_EQ(text(view->winLabel()), "2,000") << "the win is the reply's all the same";
    EXPECT_EQ(UserData::bonusWin, 2000);
    EXPECT_TRUE(nextCard(view));
}

TEST_F(CasinoBonusTest, FiveRightGuessesOpenTheDialogAtTheStakeTimesTheWholeMultiplierAndTheTableSettlesTheWin) {
    struct Case {
        std::int32_t last;
        const char* shown;
        bool tap;  // the player taps the dialog during its count
    };
    // Five doublings of 1000 give 32000. For 31999 the dialog shows 31999 / 1000 = 31 whole times
    // the stake, 31,000, while the gold is settled with the full 31999.
    for (const Case c : {Case{32000, "32,000", false}, Case{31999, "31,000", true}}) {
        SCOPED_TRACE(c.last);
        // Faces 2 and 3 are right for black, 0 and 1 for red, so black wins all five guesses here.
        spinForGuess(cardRound(1000, {{2, 3, 2, 3, 2}, {2000, 4000, 8000, 16000, c.last}}));
        // Read after the spin, so it already contains the spin's win. That win is the stake and
        // has to come off again in the sums below.
        const double goldBefore = UserData::gold;
        const int paid = spinWin();
        CasinoBonusView* view = guess();
        ASSERT_NE(view, nullptr);
        play(view, std::vector<int>(5, CasinoBonusView::kBlack));
        ASSERT_TRUE(nettest::stepUntil([view] { return view->guessesMade() == 5; }));
        EXPECT_EQ(text(view->winLabel()), Utils::formatNumber(c.last));
        EXPECT_EQ(UserData::bonusWin, c.last) << "the final win itself";
        EXPECT_FALSE(view->menu()->isEnabled());
        CasinoBonusOver* dialog = view->dialog();
        // Just short of the 1 s pause, so a dialog that opens early is caught.
        t::stepSeconds(0.98);
        EXPECT_FALSE(dialog->isShown()) << "the dialog opens 1 s after the last card turned";
        ASSERT_TRUE(nettest::stepUntil([dialog] { return dialog->isShown(); }));
        if (c.tap) {
            // Well inside the 1.5 s count, so the label still shows a number in between when the
            // tap comes.
            t::stepSeconds(0.3);
            EXPECT_NE(dialog->labelText(), c.shown) << "still counting";
            t::tap(engine::Vec2(480, 320));
            const std::string stopped = dialog->labelText();
            t::stepSeconds(0.5);
            EXPECT_EQ(dialog->labelText(), stopped) << "the tap stopped the count";
            EXPECT_FALSE(view->isReturned());
            // With the 0.5 s above this is 1.02 s after the tap, when the end has set the label to
            // the full amount and the game has returned.
            t::stepSeconds(0.52);
            EXPECT_EQ(dialog->labelText(), c.shown);
            EXPECT_TRUE(view->isReturned()) << "over() 1 s after the tap";
        } else {
            t::stepSeconds(1.52);
            EXPECT_EQ(dialog->labelText(), c.shown) << "counted from 1 over 1.5 s";
            EXPECT_FALSE(view->isReturned());
            // Together 3.02 s since the dialog opened, just past its timer; the label was already
            // at its final value halfway.
            t::stepSeconds(1.5);
            EXPECT_TRUE(view->isReturned()) << "closed by the 3 s timer";
        }
        backOnTable(view);
        // The bonus win replaces the spin's win. The fixed stake of 1000 plays no part here, only
        // what the spin paid and the last win.
        EXPECT_DOUBLE_EQ(UserData::gold, goldBefore - paid + c.last);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        EXPECT_EQ(screen->winLabel->getString(), Utils::formatNumber(c.last));
    }
}

TEST_F(CasinoBonusTest, AWrongGuessShowsZeroAndReturnsOneSecondAfterTheFlipLosingTheSpinsWin) {
    // Face 0 is a red one, so the guess on black is wrong.
    spinForGuess(cardRound(1000, {{0}}));
    const double goldBefore = UserData::gold;
    const int paid = spinWin();
    CasinoBonusView* view = guess();
    ASSERT_NE(view, nullptr);
    play(view, {CasinoBonusView::kBlack});
    ASSERT_TRUE(nettest::stepUntil([view] { return !view->isWaiting(); }));
    t::stepSeconds(CasinoBonusView::kFlipTime + 0.02);
    EXPECT_EQ(text(view->winLabel()), "0");
    EXPECT_EQ(text(view->nextWinLabel()), "0");
    EXPECT_EQ(text(view->counterLabel()), "0");
    EXPECT_EQ(UserData::bonusWin, 0);
    EXPECT_FALSE(view->menu()->isEnabled());
    // With the 0.02 s past the flip this makes 0.97 s, still before the return; the next 0.05 s
    // brings it to 1.02 s.
    t::stepSeconds(0.95);
    EXPECT_FALSE(view->isReturned());
    t::stepSeconds(0.05);
    EXPECT_TRUE(view->isReturned());
    EXPECT_FALSE(view->dialog()->isShown()) << "no result dialog";
    backOnTable(view);
    // The spin's win was already in the gold, so a lost guess takes it off and adds nothing.
    EXPECT_DOUBLE_EQ(UserData::gold, goldBefore - paid);
    EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
    EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), UserData::gold);
}

TEST_F(CasinoBonusTest, EveryWayOutLeavesTheGoldTheCardTableSettlesEqualToTheServers) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> faces;
        std::vector<int> guesses;
        bool take;     // the win is taken after the guesses
        int multiple;  // the bonus win in spin wins
    };
    // Each right guess doubles: none leaves 1 time the spin's win, two give 4 times, five give 32
    // times, and a wrong one gives 0. Faces 0 and 1 suit red, 2 and 3 black.
    const Case cases[] = {
        {"take at once", {}, {}, true, 1},
        {"wrong", {2}, {CasinoBonusView::kRed}, false, 0},
        {"five right", {0, 1, 0, 1, 0}, std::vector<int>(5, CasinoBonusView::kRed), false, 32},
        {"take after two", {3, 0}, {CasinoBonusView::kBlack, CasinoBonusView::kRed}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's own round, the spin's win its stake; only the faces are fixed.
        spinForGuess();
        if (!c.faces.empty()) {
            // Done between the spin, which opens the round on the account, and the first guess.
            // Only the list of faces is given, so the wins come from the server's own reckoning.
            server.withState([&](testserver::GameState& s) { s.find(UserData::uid)->bonus->script = {c.faces}; });
        }
        const double goldBefore = UserData::gold;
        const int paid = spinWin();
        CasinoBonusView* view = guess();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->stake(), paid);
        play(view, c.guesses);
        if (c.take) {
            ASSERT_TRUE(nextCard(view));
            // Counted after the guesses, so the one click more is the take itself and not a guess.
            const std::size_t before = clicks();
            t::tapNode(view->takeWinButton());
            // The game returns without waiting for an answer; the click is looked for afterwards
            // and still has to reach the server.
            EXPECT_TRUE(view->isReturned()) << "at once";
            EXPECT_FALSE(view->menu()->isEnabled());
            ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
            EXPECT_EQ(lastClick()->inum1, CasinoBonusView::kTake);
        }
        backOnTable(view);
        EXPECT_EQ(UserData::bonusWin, paid * c.multiple);
        // Taking at once has a multiple of 1, so the gold ends where it was after the spin.
        EXPECT_DOUBLE_EQ(UserData::gold, goldBefore - paid + paid * c.multiple);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        EXPECT_DOUBLE_EQ(TopPanel::getInstance()->getGoldShown(), UserData::gold);
        // One scene left means the bonus scene came off the stack and does not pile up from case
        // to case.
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    }
}

TEST_F(CasinoBonusTest, TheRecordKeepsTheLastSixFacesShownNewestFirstAndGrowsDuringAGame) {
    LocalData::getInstance().casinoGuessRecord = {0, 1, 2, 3, 0, 1};  // oldest first
    spinForGuess(cardRound(1000, {{3, 2}}));
    CasinoBonusView* view = guess();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->history().size(), 6u);
    // The stored order reversed: the last face of the record, 1, is shown first.
    const int newestFirst[] = {1, 0, 3, 2, 1, 0};
    for (int n = 0; n < 6; ++n) {
        CasinoBonusCard* card = view->history()[static_cast<std::size_t>(n)];
        EXPECT_EQ(card->face(), newestFirst[n]) << n;
        EXPECT_TRUE(card->front()->isVisible());
        EXPECT_EQ(card->getPosition(), CasinoBonusView::historyPosition(n));
        // From 125 for the newest down to 120 for the oldest of the six.
        EXPECT_EQ(card->getLocalZOrder(), 119 + 6 - n) << "the newest on top";
    }
    play(view, {CasinoBonusView::kBlack, CasinoBonusView::kBlack});
    ASSERT_TRUE(nextCard(view));
    // Six cards from the record and the two turned in this game.
    EXPECT_EQ(view->history().size(), 8u) << "unbounded within a game";
    EXPECT_EQ(view->history()[0]->face(), 2);
    EXPECT_EQ(view->history()[1]->face(), 3);
    EXPECT_EQ(view->history()[2]->getPosition(), CasinoBonusView::historyPosition(2)) << "the older ones moved right";
    // The record with both new faces would be 0, 1, 2, 3, 0, 1, 3, 2; keeping the last six drops
    // the first two.
    EXPECT_EQ(LocalData::getInstance().casinoGuessRecord, (std::vector<int>{2, 3, 0, 1, 3, 2}));
}

TEST_F(CasinoBonusTest, AScriptWithoutFiveGuessesOrAStakeIsNoGameAndTheTableGoesOnAsBefore) {
    struct Case {
        std::int32_t stake;
        std::int32_t times;
    };
    // One guess too few with a good stake, then a stake of zero and one below zero with enough
    // guesses, so each condition is refused by itself.
    for (const Case c : {Case{1000, 4}, Case{0, 5}, Case{-5, 5}}) {
        SCOPED_TRACE(std::to_string(c.stake) + " x " + std::to_string(c.times));
        MusicPlayer::m_backgroundMusicPath = "game/06SRC/music/bg.mp3";
        // Music is started first, so the checks below can tell that it plays at full volume again
        // after the refused game.
        MusicPlayer::getInstance()->playBackgroundMusic(true);
        spinForGuess(cardRound(c.stake, {}, c.times));
        const double goldBefore = UserData::gold;
        const std::size_t clicksBefore = clicks();
        engine::SystemLog::takeCaptured();
        // Clicked directly instead of through guess(), which would wait until the view is gone and
        // give back null.
        screen->clickGuessButton(nullptr);
        CasinoBonusView* view = find();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(nettest::stepUntil([] { return find() == nullptr; }));
        // One more second on the table, so a late click or scene change would still show up in the
        // checks.
        t::stepSeconds(1);
        bool warned = false;
        const std::string line = "Casino Bonus Bad Request, times:" + std::to_string(c.times) + ", gold:" + std::to_string(c.stake) + ".";
        for (const auto& r : engine::SystemLog::takeCaptured()) warned = warned || r.text.find(line) != std::string::npos;
        EXPECT_TRUE(warned) << line;
        EXPECT_EQ(clicks(), clicksBefore) << "no bonus/click";
        EXPECT_EQ(nettest::runningScene(), machineScene);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        // A refused game costs nothing: the spin's win stays in the gold.
        EXPECT_DOUBLE_EQ(UserData::gold, goldBefore);
        EXPECT_DOUBLE_EQ(UserData::gold, serverGold());
        EXPECT_TRUE(MusicPlayer::getInstance()->isBackgroundMusicPlaying());
        EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getBackgroundMusicVolume(), 1.0f);
        EXPECT_EQ(GeneralDialogManager::getParent(), control);
    }
    // A spin that fails twice afterwards opens its retry dialog on the card table, not on the freed game.
    server.scenario().fail("game/spin", static_cast<int>(server.journal().count("game/spin")) + 1,
                           testserver::Fault::httpStatus(500), true);
    screen->clickSpinButton(nullptr);
    ASSERT_TRUE(nettest::stepUntil([] { return nettest::retryDialog() != nullptr && nettest::retryDialog()->isShown(); }));
    EXPECT_EQ(nettest::retryDialog()->getParent(), control);
    // Cleared before the retry is pressed, so the repeated spin is no longer made to fail and the
    // table gets its buttons back.
    server.scenario().clear();
    nettest::retryDialog()->getButton(GeneralDialog::RETRY)->activate();
    ASSERT_TRUE(nettest::stepUntil([this] { return screen->buttonEnabled && !control->view->autoSpin; }));
    ASSERT_TRUE(nettest::stepUntil([this] { return UserData::gold == serverGold(); }));
}

}  // namespace
