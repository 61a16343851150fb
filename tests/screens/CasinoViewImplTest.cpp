// The card table's screen on the virtual clock: the deal from the deck piles, the turn once both the
// deal and the spin reply are in, the cards' faces, the collect at each later spin, and the guess
// button with the gamble settled when the machine's scene is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingGold.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractCasinoControl.h"
#include "core/data/LocalData.h"
#include "platform/audio/AudioLog.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "screens/Card.h"
#include "screens/CasinoViewImpl.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

namespace t = engine::testing;
using engine::Vec2;
namespace dao = com::brightharbor::lumenvale::dao::thrift;

// The card controller, writing down when auto spin is stopped.
class JournalControl : public AbstractCasinoControl {
public:
    void stopAutoSpin() override {
        // Noted before the base class acts, so the entry stands ahead of anything the stop itself
        // causes. Without a journal the call is simply passed on.
        if (journal) journal->push_back("stopAutoSpin");
        AbstractCasinoControl::stopAutoSpin();
    }
    std::vector<std::string>* journal = nullptr;
};

// Builds the card machine with a fake spin and a fake presentation, so each test decides when the
// reply comes in and reads from show->begun when the turned cards were passed on. The tests look
// straight at the screen's fields.
class CasinoViewImplTest : public lvtest::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        // The guess test expects the entry "bonus 6", so it depends on the machine chosen here.
        SceneType::setCurrentIndex(6);
        UserData::placeId = 20006;
        // Takes the place of the gamble's scene: it notes the call and pushes an empty scene,
        // which a test pops to play the return.
        GameManager::scenes.bonusGame = [this](int id) {
            journal.push_back("bonus " + std::to_string(id));
            engine::Director::getInstance()->pushScene(engine::Scene::create());
        };
    }
    void TearDown() override {
        // The function captures this fixture and is stored in a static, so it must be cleared
        // before the fixture goes.
        GameManager::scenes.bonusGame = nullptr;
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }

    // The card machine on stage, with a fake spin object and presentation.
    CasinoViewImpl* build() {
        control = engine::made(new JournalControl());
        control->journal = &journal;
        screen = CasinoViewImpl::create(control);
        EXPECT_NE(screen, nullptr);
        control->view = screen;
        control->addChild(screen);
        spin = new lvtest::FakeSpin();
        control->setSpin(spin);
        // Gives up the reference from new once the control has the spin. The raw pointer stays
        // usable only as long as the control keeps it.
        spin->release();
        show = lvtest::FakeShow::create();
        show->initWithControl(control);
        control->show = show;
        control->addChild(show);
        control->scheduleUpdate();
        // Added to the scene last, so view, spin and presentation are in place when the control
        // enters and gets its first frame.
        scene->addChild(control);
        return screen;
    }
    // Five reels of three cards: reel c row j (row 0 at the bottom) holds 4 c + 17 j.
    static boost::shared_ptr<dao::SpinResponse> reply() {
        auto r = boost::make_shared<dao::SpinResponse>();
        // A symbol divided by 4 gives the rank and its remainder the suit. Each reel is one rank
        // up, and a step of 17 = 4 * 4 + 1 is four ranks and one suit, so the values run from 0 to
        // 50.
        for (int c = 0; c < 5; ++c) r->slot.push_back({4 * c, 4 * c + 17, 4 * c + 34});
        r->gold = 9900;
        return r;
    }
    // Cards are numbered along the rows from the top left: 0 to 4 on top, 10 to 14 at the bottom.
    Card* card(int i) const { return screen->cards[static_cast<std::size_t>(i)]; }
    Card* deck(int k) const { return screen->deckCards[static_cast<std::size_t>(k)]; }
    int faceUpCount() const {
        return static_cast<int>(std::count_if(screen->cards.begin(), screen->cards.end(), [](Card* c) { return c->faceUp; }));
    }
    // Where card i lies once dealt, in the same coordinates as its position.
    static Vec2 table(int i) { return ScreenAdapter::center(0, 0) + CasinoViewImpl::tableOffset(i); }
    // Steps until the condition holds, at most `seconds`.
    static bool stepUntil(const std::function<bool()>& condition, double seconds = 10) {
        // Counts in frames of 1/60 s, so the default of 10 s is 600 frames. The condition is
        // tested before each one, so if it already holds no time passes.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !condition(); ++i) t::stepFrames(1);
        return condition();
    }
    // The reply comes in and the cards are turned: the presentation begins.
    void turnWith(const boost::shared_ptr<dao::SpinResponse>& r) {
        NetworkData::spinResponse = r;
        screen->enableFlip();
        // The presentation counts up over the whole test, so the wait is for a further one; a
        // later spin would otherwise be satisfied by an earlier turn. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        const int begun = show->begun;
        ASSERT_TRUE(stepUntil([&] { return show->begun > begun; }));
    }

    JournalControl* control = nullptr;
    CasinoViewImpl* screen = nullptr;
    lvtest::FakeSpin* spin = nullptr;
    lvtest::FakeShow* show = nullptr;
    std::vector<std::string> journal;
};

TEST_F(CasinoViewImplTest, TheStandardButtonsWithTheTablesGuessButtonLayersAndSilentBets) {
    build();
    // One menu in this order at z 200, the auto-spin button alone in another.
    auto* menu = dynamic_cast<engine::Menu*>(screen->getChildByName("buttons"));
    auto* autoMenu = dynamic_cast<engine::Menu*>(screen->getChildByName("autoButtons"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(autoMenu, nullptr);
    // Children are compared as pointers in sequence, so a button added, missing or out of place
    // fails the check.
    const std::vector<engine::Node*> order{screen->payTableButton, screen->subBetButton, screen->addBetButton,
                                           screen->spinButton, screen->maxBetButton, screen->guessButton};
    EXPECT_EQ(menu->getChildren(), order);
    EXPECT_EQ(menu->getLocalZOrder(), 200);
    EXPECT_EQ(autoMenu->getChildren(), std::vector<engine::Node*>{screen->autoSpinButton});
    EXPECT_EQ(autoMenu->getLocalZOrder(), 200);
    EXPECT_EQ(screen->guessButton->getPosition(), ScreenAdapter::getPosition(570, 120));
    EXPECT_FLOAT_EQ(screen->guessButton->getScale(), 0.7f);
    EXPECT_EQ(screen->guessCircle->getPosition(), screen->guessButton->getPosition() + Vec2(-2, 4));
    EXPECT_FLOAT_EQ(screen->guessCircle->getScale(), 0.7f);
    EXPECT_EQ(screen->guessCircle->getLocalZOrder(), 201);
    auto* spinItem = dynamic_cast<engine::MenuItemSprite*>(screen->spinButton);
    ASSERT_NE(spinItem, nullptr);
    auto* disabled = dynamic_cast<engine::Sprite*>(spinItem->getDisabledImage());
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->getSourceName(), "spin_down.png");
    const engine::Node* decoration = screen->getChildByName("backgroundAnimation");
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->getLocalZOrder(), 5);
    EXPECT_EQ(decoration->getPosition(), ScreenAdapter::center(0, 0));
    // The card presentation's layers, hidden until it shows them.
    const struct {
        engine::Node* layer;
        int z;
        Vec2 at;
    } layers[] = {{screen->lineLayer, 101, Vec2(0, 0)},
                  {screen->backdropLayer, 102, ScreenAdapter::getPosition(200, 64)},
                  {screen->frameLayer, 103, Vec2(0, 0)},
                  {screen->showCellLayer, 104, Vec2(0, 0)}};
    // A null layer stops the test at once, since the lines below use it.
    for (const auto& l : layers) {
        ASSERT_NE(l.layer, nullptr) << l.z;
        EXPECT_EQ(l.layer->getLocalZOrder(), l.z);
        EXPECT_EQ(l.layer->getPosition(), l.at) << l.z;
        EXPECT_FALSE(l.layer->isVisible()) << l.z;
    }

    // The bet buttons play nothing, save the bet and tell nobody.
    int betChanges = 0;
    auto* listener = engine::EventListenerCustom::create("betChange", [&betChanges](engine::EventCustom*) { ++betChanges; });
    // A fixed-priority listener belongs to no node and stays until removed. It refers to a local
    // counter, hence the removal at the end of the test.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Empties the log of what the build played, so the next take covers only the two clicks.
    engine::AudioLog::take();
    screen->clickAddBetButton(nullptr);
    screen->clickSubBetButton(nullptr);
    EXPECT_TRUE(engine::AudioLog::take().empty());
    // Sets the bet directly, so the saved value can only be 2 if updateBetLabel wrote it.
    UserData::betId = 2;
    screen->updateBetLabel();
    EXPECT_EQ(LocalData::getInstance().betId, 2);
    EXPECT_EQ(betChanges, 0);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(CasinoViewImplTest, DealsFromTheDeckAndTurnsTheButtonsOnOnlyAtTheFirstDeal) {
    build();
    const Vec2 deckAt = ScreenAdapter::getPosition(-20, 200);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(deck(k)->getPosition(), deckAt + Vec2(10.0f * k, 0)) << k;
    for (int i = 0; i < 15; ++i) {
        // All fifteen play cards start on the last pile, so the first one seems to leave from the
        // top of the deck.
        EXPECT_EQ(card(i)->getPosition(), deck(9)->getPosition()) << i;
        EXPECT_EQ(card(i)->index, i);
        EXPECT_EQ(card(i)->getLocalZOrder(), 100);
    }
    EXPECT_FALSE(screen->buttonEnabled) << "off from the build";
    EXPECT_FALSE(screen->guessButton->isVisible());

    // Deck cards 9, 8 and 7 go as cards 4, 9 and 14 leave.
    const struct {
        // The sample times fall between departures. Card i leaves after 0.1 * i seconds, so at
        // 0.35 cards 0 to 3 are out, and at 0.45 card 4 has gone as well and taken deck card 9
        // with it.
        double at;
        bool deck9, deck8, deck7;
        int shown;  // play cards out by then
    } timeline[] = {
        {0.35, true, true, true, 4}, {0.45, false, true, true, 5}, {0.95, false, false, true, 10},
        {1.45, false, false, false, 15},
    };
    double now = 0;
    for (const auto& step : timeline) {
        // stepSeconds takes a span and the table holds times since the build, so only the
        // difference is stepped: 0.45 - 0.35 = 0.1.
        t::stepSeconds(step.at - now);
        now = step.at;
        SCOPED_TRACE(step.at);
        EXPECT_EQ(deck(9)->isVisible(), step.deck9);
        EXPECT_EQ(deck(8)->isVisible(), step.deck8);
        EXPECT_EQ(deck(7)->isVisible(), step.deck7);
        EXPECT_EQ(std::count_if(screen->cards.begin(), screen->cards.end(), [](Card* c) { return c->isVisible(); }), step.shown);
        // Holds even at 1.45, when all the cards are out: dealt waits for the last landing, not
        // the last departure.
        EXPECT_FALSE(screen->dealt);
    }
    t::stepSeconds(0.2);
    EXPECT_TRUE(screen->dealt) << "card 14 has landed";
    EXPECT_TRUE(screen->buttonEnabled);
    EXPECT_EQ(card(0)->getPosition(), ScreenAdapter::center(0, 0) + Vec2(-276, 165));
    // Columns are 140 apart and rows 138. Card 14 is four columns right of card 0 and two rows
    // down: -276 + 560 = 284 and 165 - 276 = -111.
    EXPECT_EQ(card(14)->getPosition(), ScreenAdapter::center(0, 0) + Vec2(284, -111));
    EXPECT_EQ(card(7)->getPosition(), ScreenAdapter::center(0, 0) + Vec2(4, 27));

    // A later deal leaves the buttons to the turn of the last card.
    control->onSpinStart(0, 0);
    turnWith(reply());
    // The first spin used the cards already on the table. This one has to collect and deal again,
    // and it gets no reply, so nothing but the deal could turn the buttons on.
    control->onSpinStart(0, 0);
    ASSERT_FALSE(screen->buttonEnabled);
    ASSERT_TRUE(stepUntil([this] { return screen->dealt; }));
    EXPECT_FALSE(screen->buttonEnabled);
}

TEST_F(CasinoViewImplTest, TurnsTheCardsOnceBothTheReplyAndTheDealAreIn) {
    // The turn needs two things that can come in either order, so both orders are played, each on
    // a newly built machine.
    for (bool replyFirst : {true, false}) {
        SCOPED_TRACE(replyFirst ? "reply before the deal lands" : "deal before the reply");
        build();
        control->onSpinStart(0, 0);
        // The request goes out at once, although the cards are still being dealt.
        EXPECT_EQ(spin->spins.size(), 1u);
        if (replyFirst) {
            // Half a second in, only part of the cards have left the pile. After the second half
            // the deal is still under way, so the reply has to be remembered until it lands.
            t::stepSeconds(0.5);
            NetworkData::spinResponse = reply();
            screen->enableFlip();
            t::stepSeconds(0.5);
            EXPECT_EQ(faceUpCount(), 0) << "the deal is still on its way";
        } else {
            // Three seconds is well past the end of the deal, which is over in less than two.
            t::stepSeconds(3);
            EXPECT_EQ(faceUpCount(), 0) << "no reply yet";
            NetworkData::spinResponse = reply();
            screen->enableFlip();
        }
        ASSERT_TRUE(stepUntil([this] { return show->begun > 0; }));
        EXPECT_EQ(faceUpCount(), 15);
        EXPECT_TRUE(screen->buttonEnabled);
        // The extra time would show a second turn, should the reply and the deal each set one off.
        t::stepSeconds(3);
        EXPECT_EQ(show->begun, 1) << "one turn, one presentation";
        EXPECT_EQ(faceUpCount(), 15);
        // Takes the old machine off the scene, so the next pass has only its own cards and timers.
        control->removeFromParent();
    }
}

TEST_F(CasinoViewImplTest, TheReelsRowsMapToTheCardsAndTheirFaces) {
    build();
    ASSERT_TRUE(stepUntil([this] { return screen->dealt; }));
    control->onSpinStart(0, 0);
    auto r = reply();
    r->slot[0][0] = 13;  // bottom left: card 10
    r->slot[1][2] = 4;   // top, second column: card 1
    NetworkData::spinResponse = r;
    screen->enableFlip();
    // The faces are prepared before they are shown, so rank, suit and position can be checked here
    // while they are still hidden.
    t::stepFrames(2);
    for (int c = 0; c < 5; ++c) {
        for (int j = 0; j < 3; ++j) {
            const int symbol = r->slot[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
            // Reels count from the bottom and cards from the top: reel 1, row 2 is card 10 + 1 -
            // 10 = 1, and reel 0, row 0 is card 10.
            Card* shown = card(10 + c - 5 * j);
            ASSERT_NE(shown->face, nullptr);
            // Integer division: symbol 13 gives rank 13 / 4 + 2 = 5 and suit 13 % 4 + 1 = 2, which
            // are the pictures 5.png and c2.png expected below.
            EXPECT_EQ(shown->face->rank, symbol / 4 + 2) << c << "," << j;
            EXPECT_EQ(shown->face->suitNumber, symbol % 4 + 1) << c << "," << j;
        }
    }
    const struct {
        int index;
        const char* suit;
        const char* rank;
        engine::Color3B colour;
    } faces[] = {{10, "c2.png", "5.png", engine::Color3B::BLACK}, {1, "c1.png", "3.png", engine::Color3B(189, 34, 33)}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.index);
        Card* face = card(f.index)->face;
        EXPECT_EQ(face->suitSprite->getSourceName(), f.suit);
        EXPECT_EQ(face->rankSprite->getSourceName(), f.rank);
        EXPECT_EQ(face->rankSprite->getColor(), f.colour);
        EXPECT_EQ(face->getPosition(), card(f.index)->getPosition());
    }
    // The columns turn from the left, 0.2 s apart.
    EXPECT_FALSE(card(0)->face->isVisible());
    // By now the first column shows its faces, cards 0 and 5 alike, while the third, with card 2,
    // is still to turn.
    t::stepSeconds(0.4);
    EXPECT_TRUE(card(0)->face->isVisible());
    EXPECT_TRUE(card(5)->face->isVisible());
    EXPECT_FALSE(card(2)->face->isVisible());
    EXPECT_FALSE(screen->cardShowPending);
    // The presentation waits for the last column, so it begins some time after the first faces
    // show.
    ASSERT_TRUE(stepUntil([this] { return show->begun == 1; }, 2));
    EXPECT_EQ(screen->winLabel->getString(), "0");
}

TEST_F(CasinoViewImplTest, LaterSpinsCollectRefillAndDealAgain) {
    build();
    ASSERT_TRUE(stepUntil([this] { return screen->dealt; }));
    // The first spin of the visit finds the cards dealt.
    control->onSpinStart(0, 0);
    // This spin ends the first deal but leaves dealt set, so nothing is collected.
    EXPECT_FALSE(screen->firstDeal);
    EXPECT_TRUE(screen->dealt);
    // Half a second would be enough to see a card on its way back to the piles; card 3 hasn't
    // moved.
    t::stepSeconds(0.5);
    EXPECT_EQ(card(3)->getPosition(), table(3));
    turnWith(reply());

    // Shown by hand, as the offer would be after a win, to see that the next spin withdraws it.
    screen->showGuessButton();
    control->onSpinStart(0, 0);
    EXPECT_FALSE(screen->guessButton->isVisible()) << "a spin takes the offer away";
    t::stepSeconds(0.35);
    EXPECT_EQ(faceUpCount(), 0) << "all turn face down";
    // Back on the piles, every card hidden and the piles full, then dealt again.
    ASSERT_TRUE(stepUntil([this] {
        return std::none_of(screen->cards.begin(), screen->cards.end(), [](Card* c) { return c->isVisible(); });
    }, 3));
    EXPECT_TRUE(deck(7)->isVisible());
    EXPECT_TRUE(deck(8)->isVisible());
    EXPECT_TRUE(deck(9)->isVisible());
    // Read in the short time between the last card's arrival and the new deal: hidden cards keep
    // the position of the pile they went to, and the row decides which pile.
    EXPECT_EQ(card(2)->getPosition(), deck(7)->getPosition()) << "the top row to pile 7";
    EXPECT_EQ(card(12)->getPosition(), deck(9)->getPosition()) << "the bottom row to pile 9";
    // From here on no call is made: the screen goes from the collect to the new deal by itself.
    ASSERT_TRUE(stepUntil([this] { return screen->dealt; }, 3));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(card(i)->getPosition(), table(i)) << i;
    turnWith(reply());
    EXPECT_EQ(faceUpCount(), 15);
}

TEST_F(CasinoViewImplTest, AScreenLeftMidCollectDoesNotHurryTheNextOnesDeal) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        build();
        // The count of cards back on the piles must start at zero for each screen, as it decides
        // when the new deal may begin.
        EXPECT_EQ(screen->arrivals, 0);
        ASSERT_TRUE(stepUntil([this] { return screen->dealt; }));
        control->onSpinStart(0, 0);
        turnWith(reply());
        control->onSpinStart(0, 0);
        if (visit == 0) {
            // Left with some cards back on the piles and others on their way.
            ASSERT_TRUE(stepUntil([this] { return screen->arrivals >= 6; }, 3));
            // Leaves with at least 6 of the cards counted as back. The second visit then shows
            // whether anything of that count is carried over.
            control->removeFromParent();
            t::stepFrames(1);
            continue;
        }
        // Every card is back before the first goes out again.
        bool allBack = false;
        ASSERT_TRUE(stepUntil([&] {
            // Remembers a moment that is soon over: all cards are hidden only between the collect
            // and the deal. A deal begun too early would put one out before the last was back, and
            // allBack would stay false.
            allBack = allBack || std::none_of(screen->cards.begin(), screen->cards.end(), [](Card* c) { return c->isVisible(); });
            return screen->dealt;
        }, 5));
        EXPECT_TRUE(allBack);
    }
}

TEST_F(CasinoViewImplTest, GuessStopsAutoSpinFirstAndTheReturnSettlesTheGamble) {
    build();
    ASSERT_TRUE(stepUntil([this] { return screen->dealt; }));
    // The long press turns auto spin on, so the guess is offered in the middle of a run that has
    // to be stopped.
    screen->holdSpineButton(nullptr);
    ASSERT_TRUE(screen->autoSpin);
    turnWith(reply());
    screen->showGuessButton();
    EXPECT_TRUE(screen->guessButton->isVisible());
    EXPECT_TRUE(screen->guessCircle->isVisible());
    // Only what the click itself causes should be compared.
    journal.clear();
    screen->clickGuessButton(nullptr);
    // The order is the point: auto spin is stopped before the other scene is pushed.
    EXPECT_EQ(journal, (std::vector<std::string>{"stopAutoSpin", "bonus 6"}));
    EXPECT_FALSE(screen->autoSpin);
    EXPECT_FALSE(screen->autoSpinButton->isVisible());
    EXPECT_FALSE(screen->guessButton->isVisible());
    EXPECT_FALSE(screen->guessCircle->isVisible());
    // This flag tells the screen, when it is entered again, to settle the gamble; an ordinary
    // return finds it unset.
    EXPECT_TRUE(screen->backFromGuess);
    engine::Director::getInstance()->popScene();
    // The return takes effect in a frame, so this settles the first gamble before the cases below
    // set their own values.
    t::stepFrames(1);

    struct Case {
        int bonusWin;
        int totalWin;
        double gold;    // after the return, from 5,000
        const char* win;
        bool coins;
        double counter;  // the top bar's change
    };
    // The staked win is taken off and the gamble's win added: 5000 - 100 + 300 = 5200 when won,
    // and 5000 - 100 + 0 = 4900 when lost.
    const Case cases[] = {{300, 100, 5200, "300", true, 0}, {0, 100, 4900, "0", false, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusWin);
        auto r = reply();
        r->totalWin = c.totalWin;
        NetworkData::spinResponse = r;
        UserData::gold = 5000;
        UserData::bonusWin = c.bonusWin;
        UserData::bets = 5;
        UserData::totalBet = 100;
        // The top bar keeps its own figure, so it is brought level with the player's gold before
        // the change is measured.
        panel->setGold(5000);
        FlyingGold* coins = AllFlyingManager::getInstance()->getFlyingGold();
        // Taken before the return, so coins still flying from elsewhere don't pass for this
        // case's.
        const std::size_t flying = coins->getPool().usedCount();
        // Set by hand instead of clicking the button. Pushing and popping an empty scene then
        // makes the screen leave and come back as it does after a gamble.
        screen->backFromGuess = true;
        engine::Director::getInstance()->pushScene(engine::Scene::create());
        t::stepFrames(1);
        engine::Director::getInstance()->popScene();
        t::stepFrames(1);
        EXPECT_FALSE(screen->backFromGuess);
        EXPECT_EQ(UserData::gold, c.gold);
        EXPECT_EQ(screen->winLabel->getString(), c.win);
        EXPECT_EQ(coins->getPool().usedCount() > flying, c.coins);
        // Checked only for a loss, where the bar drops by 100 at once and no coins fly; the
        // counter value in the winning case is not compared.
        if (!c.coins) {
            EXPECT_EQ(panel->getGoldShown(), 5000 + c.counter);
        }
        // Gives coins and counters time to run out before the next case takes its starting
        // figures.
        t::stepSeconds(5);
    }
}

}  // namespace
