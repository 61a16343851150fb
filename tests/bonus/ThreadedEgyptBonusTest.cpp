// The Egypt catch game against the test server: its script check, the steering, the rows and their
// pace, the catches, the bomb, the capped pay-out and the first-play tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/egypt/EgyptBonusView.h"
#include "bonus/over/EgyptBonusOver.h"
#include "core/text/TextSprite.h"
#include "core/tutorial/TutorialEgyptBonus.h"
#include "core/tutorial/TutorialManager.h"
#include "platform/events/EventListener.h"
#include "platform/files/FileUtils.h"
#include "platform/labels/Label.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteBatchNode.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "tests/bonus/support/VenueRoundFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

constexpr float kFrame = 1.0f / 60;
// Low in the steering zone (its top is at 230 on this screen).
constexpr float kLow = 50;

class ThreadedEgyptBonusTest : public lvtest::VenueRoundFixture<EgyptBonusView> {
protected:
    void SetUp() override {
        VenueRoundFixture::SetUp();
        if (HasFatalFailure()) return;
        // The tutorial step is behind the player unless a test says otherwise.
        TutorialManager::getInstance()->done[TutorialManager::kEgyptStep] = true;
    }
    void TearDown() override {
        TutorialManager::destroyInstance();
        VenueRoundFixture::TearDown();
    }

    // The game started and its countdown over: the first row has dropped.
    EgyptBonusView* play(const Script& script, std::int32_t toWin) {
        open(script, toWin);
        EgyptBonusView* view = start();
        if (view == nullptr || view->isReturned()) return view;
        // The frame the countdown ends in drops the first row.
        for (int i = 0; i < 400 && !view->isCatching(); ++i) t::stepFrames(1);
        return view;
    }
    // A finger put down at x until the character stands still, then lifted.
    static void standAt(EgyptBonusView* view, float x) {
        t::touchDown(engine::Vec2(x, kLow), 5);
        for (int i = 0; i < 120 && (i == 0 || view->direction() != 0); ++i) t::stepFrames(1);
        t::touchUp(engine::Vec2(x, kLow), 5);
    }
    // Where the character stands to catch an item falling at x.
    static float under(float x) { return x - (EgyptBonusView::kBoxLeft + EgyptBonusView::kBoxWidth / 2); }
    // The character goes under the item of a pool slot and waits until it is caught or gone.
    static void catchItem(EgyptBonusView* view, int slot) {
        engine::Sprite* item = view->item(slot);
        ASSERT_TRUE(item->isVisible());
        standAt(view, under(item->getPositionX()));
        for (int i = 0; i < 300 && item->isVisible(); ++i) t::stepFrames(1);
    }
};

TEST_F(ThreadedEgyptBonusTest, ScriptsWithAnUnknownKindOrAKindWithoutValueAreRefused) {
    const std::vector<ScriptCase> cases{
        {"kind 7", {{0, 10, 20, 30}, {1, 7}}, "row 1 holds kind 7, outside 0 to 3"},
        {"kind -1", {{0, 10, 20, 30}, {1}, {-1}}, "row 2 holds kind -1, outside 0 to 3"},
        {"no value for kind 3", {{0, 10, 20}, {1, 2}, {3}}, "row 2 holds kind 3, which list 0 gives no value"},
        {"no value for the bomb", {{}, {0}}, "row 1 holds kind 0, which list 0 gives no value"},
        {"values for the kinds used", {{0, 10}, {1, 0, 1}}, nullptr},
        {"no rows", {{0, 10, 20, 30}}, nullptr},
    };
    expectRefusedOrPlays(cases, 600, expectOverTheMachine);
}

TEST_F(ThreadedEgyptBonusTest, TheCatchIsPaidCappedAtTheWin) {
    struct Case {
        std::int32_t value;
        std::int32_t toWin;
        std::int32_t paid;
    };
    for (const Case& c : {Case{5000, 3000, 3000}, Case{1200, 3000, 1200}}) {
        SCOPED_TRACE(c.value);
        const double gold = serverGold();
        const std::size_t before = clicks();
        UserData::totalWin = 0;
        EgyptBonusView* view = play({{0, c.value, 0, 0}, {1}}, c.toWin);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isCatching());
        catchItem(view, view->poolIndex());
        EXPECT_EQ(view->score(), c.value);
        t::stepSeconds(0.6);
        EXPECT_EQ(view->scoreLabel()->getString(), Utils::formatNumber(c.value));
        ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
        EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
                  gamecmd::describe(gamecmd::simpleRequest(8, "END", 0, 0, 0, c.paid)));
        expectPaid(view, c.paid, gold);
    }
}

TEST_F(ThreadedEgyptBonusTest, TheServerRefusesACatchAboveTheWinAndPaysNothing) {
    open({{0, 1, 2, 3}, {1}}, 3000);
    const double gold = serverGold();
    std::optional<bool> confirmed;
    auto* owner = engine::Node::create();
    owner->retain();
    bonusend::finish(3001, owner, [&confirmed](bool ok) { confirmed = ok; });
    ASSERT_TRUE(nettest::stepUntil([&] { return confirmed.has_value(); }));
    owner->release();
    EXPECT_FALSE(*confirmed);
    EXPECT_DOUBLE_EQ(serverGold(), gold);
}

TEST_F(ThreadedEgyptBonusTest, TheCharacterFollowsTheFingerWithinItsLimits) {
    // Empty rows: the game goes on while nothing falls.
    open({{0, 1, 2, 3}, {}, {}, {}, {}, {}, {}}, 100);
    EgyptBonusView* view = start();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isReturned());
    EXPECT_FLOAT_EQ(view->playerX(), 480);
    EXPECT_FLOAT_EQ(view->leftLimit(), 80);
    EXPECT_FLOAT_EQ(view->rightLimit(), 880);
    EXPECT_FLOAT_EQ(view->zoneTop(), 230);
    auto reset = [&] {
        standAt(view, 480);
        ASSERT_FLOAT_EQ(view->playerX(), 480);
    };

    // Down only: toward the finger at the speed alone.
    t::touchDown(engine::Vec2(700, kLow));
    EXPECT_EQ(view->direction(), 1);
    t::stepFrames(1);
    EXPECT_NEAR(view->playerX(), 480 + 1000 * kFrame, 1e-3);
    t::touchUp(engine::Vec2(700, kLow));
    reset();

    // A drag toward the move adds itself, grown; a drag against it slows the move.
    t::touchDown(engine::Vec2(600, kLow));
    t::touchMove(engine::Vec2(630, kLow));
    t::stepFrames(1);
    EXPECT_NEAR(view->playerX(), 480 + 30 * (1 + 30 * 0.0065f) + 1000 * kFrame, 1e-3);
    t::touchUp(engine::Vec2(630, kLow));
    reset();
    t::touchDown(engine::Vec2(700, kLow));
    t::touchMove(engine::Vec2(690, kLow));
    EXPECT_EQ(view->direction(), 1);
    t::stepFrames(1);
    EXPECT_NEAR(view->playerX(), 480 + 1000 * 40.0f / 50 * kFrame, 1e-3);
    t::touchUp(engine::Vec2(690, kLow));
    reset();

    // Reaching the finger it stops on it; the limits hold it at 80 and 880.
    t::touchDown(engine::Vec2(500, kLow));
    t::stepFrames(1);
    EXPECT_EQ(view->direction(), 1);
    t::stepFrames(1);
    EXPECT_FLOAT_EQ(view->playerX(), 500);
    EXPECT_EQ(view->direction(), 0);
    t::touchUp(engine::Vec2(500, kLow));
    standAt(view, 955);
    EXPECT_FLOAT_EQ(view->playerX(), 880);
    standAt(view, 3);
    EXPECT_FLOAT_EQ(view->playerX(), 80);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(view->player(i)->getPositionX(), 80) << "the three sprites move as one";
    }
    reset();

    // A second finger is ignored while the first is down; once it lifts the next move takes over.
    t::touchDown(engine::Vec2(700, kLow), 0);
    t::touchDown(engine::Vec2(200, kLow), 1);
    t::touchMove(engine::Vec2(250, kLow), 1);
    EXPECT_EQ(view->trackedTouch(), 0);
    EXPECT_FLOAT_EQ(view->targetX(), 700);
    t::touchUp(engine::Vec2(700, kLow), 0);
    EXPECT_EQ(view->trackedTouch(), -1);
    EXPECT_EQ(view->direction(), 0);
    t::touchMove(engine::Vec2(300, kLow), 1);
    EXPECT_EQ(view->trackedTouch(), 1);
    EXPECT_FLOAT_EQ(view->targetX(), 300);
    EXPECT_EQ(view->direction(), -1);
    t::touchCancel(1);
    EXPECT_EQ(view->trackedTouch(), -1) << "a cancelled touch counts as ended";
    EXPECT_EQ(view->direction(), 0);
    reset();

    // A drag that reaches the zone's top stops the character at once; a touch there never steers.
    t::touchDown(engine::Vec2(700, kLow));
    t::stepFrames(1);
    t::touchMove(engine::Vec2(700, 230));
    EXPECT_EQ(view->direction(), 0);
    EXPECT_EQ(view->trackedTouch(), -1);
    const float stopped = view->playerX();
    t::stepFrames(3);
    EXPECT_FLOAT_EQ(view->playerX(), stopped);
    t::touchUp(engine::Vec2(700, 230));
    t::touchDown(engine::Vec2(100, 230));
    EXPECT_EQ(view->trackedTouch(), -1);
    t::stepFrames(3);
    EXPECT_FLOAT_EQ(view->playerX(), stopped);
    t::touchUp(engine::Vec2(100, 230));
}

TEST_F(ThreadedEgyptBonusTest, RowsFallFasterAndTheirItemsSpreadOverFiveSeconds) {
    // Row 1: four items 1.25 s apart, row 2 one item.
    EgyptBonusView* view = play({{0, 1, 2, 3}, {1, 2, 3, 1}, {2}}, 100);
    ASSERT_NE(view, nullptr);
    const double begun = engine::Director::getInstance()->getTotalTime();
    standAt(view, 80);  // mostly out of the items' way: they fall at 160 and beyond
    EXPECT_EQ(view->row(), 1);
    // Each item takes the next pool slot: one now, the next 1.25 s after the row began.
    auto at = [&](double s) { t::stepSeconds(begun + s - engine::Director::getInstance()->getTotalTime()); };
    EXPECT_EQ(view->poolIndex(), 1);
    engine::Sprite* first = view->item(1);
    EXPECT_EQ(first->getTag(), 1);
    at(1.2);
    EXPECT_EQ(view->poolIndex(), 1);
    at(1.3);
    EXPECT_EQ(view->poolIndex(), 2);
    EXPECT_EQ(view->item(2)->getTag(), 2);
    at(2.55);
    EXPECT_EQ(view->poolIndex(), 3);
    at(3.8);
    EXPECT_EQ(view->poolIndex(), 4);
    EXPECT_EQ(view->item(4)->getTag(), 1);

    // Row 2 drops at 5 s and takes 2 - 0.08 x 2 s to fall from above the screen to below it.
    at(4.95);
    EXPECT_EQ(view->row(), 1);
    for (int i = 0; i < 10 && view->row() == 1; ++i) t::stepFrames(1);
    ASSERT_EQ(view->row(), 2);
    engine::Sprite* item = view->item(5);
    EXPECT_TRUE(item->isVisible());
    EXPECT_NEAR(item->getPositionY(), 680, 1);
    EXPECT_GE(item->getPositionX(), 160);
    EXPECT_LT(item->getPositionX(), 840);
    t::stepSeconds(1.84 - 0.05);
    EXPECT_TRUE(item->isVisible());
    EXPECT_GT(item->getPositionY(), -40);
    t::stepSeconds(0.1);
    EXPECT_FALSE(item->isVisible());
    EXPECT_FLOAT_EQ(item->getPositionY(), -40);

    struct Pace {
        int row;
        float seconds;
    };
    for (const Pace& p : {Pace{1, 1.92f}, Pace{10, 1.2f}, Pace{24, 0.08f}, Pace{25, 0.08f}, Pace{40, 0.08f}}) {
        EXPECT_NEAR(EgyptBonusView::fallTime(p.row), p.seconds, 1e-5) << "row " << p.row;
    }
}

TEST_F(ThreadedEgyptBonusTest, OneItemIsCaughtAFrameInPoolOrder) {
    EgyptBonusView* view = play({{0, 100, 200, 300}}, 1000);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isCatching());
    const engine::Rect box = view->catchBox();
    EXPECT_FLOAT_EQ(box.origin.x, 410);
    EXPECT_FLOAT_EQ(box.origin.y, 143);
    // Two items in the box at once, and one just outside it.
    auto place = [&](int slot, int kind, engine::Vec2 at) {
        engine::Sprite* item = view->item(slot);
        item->setTag(kind);
        item->setPosition(at);
        item->setVisible(true);
    };
    place(7, 3, engine::Vec2(500, 150));
    place(3, 2, engine::Vec2(420, 160));
    place(9, 1, engine::Vec2(400, 150));
    t::stepFrames(1);
    EXPECT_FALSE(view->item(3)->isVisible());
    EXPECT_TRUE(view->item(7)->isVisible());
    EXPECT_EQ(view->score(), 200);
    engine::Label* popup = view->popup(3);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getString(), "200");
    EXPECT_FLOAT_EQ(popup->getPositionY(), 160);
    t::stepFrames(1);
    EXPECT_FALSE(view->item(7)->isVisible());
    EXPECT_EQ(view->score(), 500);
    t::stepFrames(1);
    EXPECT_TRUE(view->item(9)->isVisible()) << "outside the box";
    EXPECT_EQ(view->score(), 500);
    EXPECT_GT(view->player(2)->getOpacity(), 0) << "the catch flash";

    // The pop-up rises by 65 as it grows and fades, and hides after 1 s.
    t::stepSeconds(0.9);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NEAR(popup->getPositionY(), 160 + 65 * 0.9 + 65 * kFrame * 2, 2);
    t::stepSeconds(0.2);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(view->player(2)->getOpacity(), 0);
    EXPECT_EQ(view->scoreLabel()->getString(), "500");
}

TEST_F(ThreadedEgyptBonusTest, ABombInTheFirstRowEndsTheGameWithTheScoreSoFar) {
    const double gold = serverGold();
    const std::size_t before = clicks();
    EgyptBonusView* view = play({{0, 100, 200, 300}, {2, 0, 3}}, 1000);
    ASSERT_NE(view, nullptr);
    catchItem(view, view->poolIndex());
    EXPECT_EQ(view->score(), 200);
    ASSERT_TRUE(nettest::stepUntil([&] { return view->poolIndex() == 2; }));
    catchItem(view, 2);
    EXPECT_FALSE(view->isCatching());
    EXPECT_EQ(view->popup(2)->getString(), "Game Over!");
    EXPECT_FALSE(view->touchListener()->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(view->player(i)->isVisible()) << i;
    engine::Node* blast = view->getChildByName("bomb");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->isVisible());

    // The third item falls on the character, uncaught; the blast plays, then the end.
    ASSERT_TRUE(nettest::stepUntil([&] { return view->poolIndex() == 3; }));
    standAt(view, under(view->item(3)->getPositionX()));
    EXPECT_EQ(view->trackedTouch(), -1);
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_FALSE(blast->isVisible());
    EXPECT_TRUE(view->player(0)->isVisible());
    EXPECT_EQ(view->score(), 200);
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
              gamecmd::describe(gamecmd::simpleRequest(8, "END", 0, 0, 0, 200)));
    // The rows running out later end nothing more.
    expectPaid(view, 200, gold);
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(ThreadedEgyptBonusTest, AScriptWithoutRowsEndsTwoAndAHalfSecondsAfterTheCountdown) {
    const double gold = serverGold();
    const std::size_t before = clicks();
    open({{0, 1, 2, 3}}, 500);
    EgyptBonusView* view = start();
    ASSERT_NE(view, nullptr);
    // The countdown runs from the build, behind the opening curtain.
    EXPECT_FALSE(view->isCatching());
    EXPECT_EQ(view->countdownLabel()->getString().back(), 's');
    for (int i = 0; i < 400 && !view->isCatching(); ++i) t::stepFrames(1);
    ASSERT_TRUE(view->isCatching());
    EXPECT_FALSE(view->countdownLabel()->isVisible());
    EXPECT_TRUE(view->flame()->isActive());
    t::stepSeconds(2.45);
    EXPECT_FALSE(view->isOver());
    EXPECT_EQ(clicks(), before);
    t::stepSeconds(0.1);
    EXPECT_TRUE(view->isOver());
    ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == before + 1; }));
    EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")), gamecmd::describe(gamecmd::simpleRequest(8, "END", 0, 0, 0, 0)));
    expectPaid(view, 0, gold);
}

TEST_F(ThreadedEgyptBonusTest, TheRopeBurnsDownOverThirtySecondsAndEndsNothing) {
    Script script{{0, 1, 2, 3}};
    for (int row = 0; row < 8; ++row) script.push_back({1});
    EgyptBonusView* view = play(script, 500);
    ASSERT_NE(view, nullptr);
    engine::ProgressTimer* rope = view->rope();
    const float left = rope->getPositionX() - rope->getContentSize().width / 2;
    EXPECT_NEAR(view->flame()->getPositionX(), left, 1);
    t::stepSeconds(15);
    EXPECT_NEAR(rope->getPercentage(), 50, 0.5);
    EXPECT_NEAR(view->flame()->getPositionX(), rope->getPositionX(), 1);
    t::stepSeconds(15.1);
    EXPECT_FLOAT_EQ(rope->getPercentage(), 0);
    EXPECT_FALSE(view->isOver());
    EXPECT_EQ(view->row(), 7);
}

TEST_F(ThreadedEgyptBonusTest, TheBatchKeepsItsTwentyFiveSpritesOverALongScript) {
    // 30 rows of five: the pool goes round six times, the late rows at the fastest pace.
    Script script{{0, 1, 1, 1}};
    for (int row = 0; row < 30; ++row) script.push_back({1, 2, 3, 1, 2});
    EgyptBonusView* view = play(script, 100000);
    ASSERT_NE(view, nullptr);
    for (int s = 0; s < 149; ++s) {
        t::stepSeconds(1);
        ASSERT_EQ(view->batch()->getChildrenCount(), 25u) << s;
        for (int i = 0; i < EgyptBonusView::kPool; ++i) ASSERT_EQ(view->item(i)->getParent(), view->batch());
    }
    EXPECT_EQ(view->row(), 30);
    EXPECT_FALSE(view->isOver());
    ASSERT_TRUE(nettest::stepUntil([&] { return view->isOver(); }));
}

// The first play shows the tutorial's step when its files are there.
class ThreadedEgyptTutorialTest : public ThreadedEgyptBonusTest {
protected:
    void SetUp() override {
        ThreadedEgyptBonusTest::SetUp();
        if (HasFatalFailure()) return;
        TutorialManager::getInstance()->done[TutorialManager::kEgyptStep] = false;
        paths = engine::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        ThreadedEgyptBonusTest::TearDown();
    }
    void addTutorialFiles() {
        folder.write("game/08SRC/bonus/tutorial_egypt_bonus.png", std::string("\x89PNG\r\n\x1a\n", 8));
        folder.write("game/08SRC/bonus/tutorial_egypt_bonus.plist",
                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>");
        engine::FileUtils::getInstance()->addSearchPath(folder.path());
    }
    static TutorialEgyptBonus* spotlight(EgyptBonusView* view) {
        return dynamic_cast<TutorialEgyptBonus*>(view->getChildByName("TutorialEgyptBonus"));
    }
    static bool loads(EgyptBonusView* view, const std::string& file) {
        const auto& textures = view->getData().textures;
        return std::find(textures.begin(), textures.end(), "game/08SRC/bonus/" + file) != textures.end();
    }

    std::vector<std::string> paths;
    lvtest::ScratchFolder folder;
};

TEST_F(ThreadedEgyptTutorialTest, TheCountdownWaitsForTheFirstDragWhichRemovesTheSpotlight) {
    addTutorialFiles();
    ASSERT_TRUE(EgyptBonusView::isTutorialFileExist());
    open({{0, 1, 2, 3}, {1}}, 100);
    EgyptBonusView* view = start();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(loads(view, "tutorial_egypt_bonus.png"));
    TutorialEgyptBonus* layer = spotlight(view);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), TutorialManager::kZOrder);
    EXPECT_TRUE(layer->isForced());
    EXPECT_TRUE(TutorialManager::getInstance()->running);
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("tmdb", "").substr(5), "1") << "done once shown";

    // Opened, it lets a touch on the spot through and swallows the others, and stays.
    t::stepSeconds(1.1);
    ASSERT_TRUE(layer->isActive());
    EXPECT_TRUE(layer->getTapStart()->isVisible());
    EXPECT_TRUE(layer->getInfo()->isVisible());
    EXPECT_EQ(layer->getGesture()->getPosition(), TutorialManager::_showPos[5] + engine::Vec2(-80, 20));
    t::touchDown(engine::Vec2(800, kLow));
    EXPECT_EQ(view->trackedTouch(), -1);
    t::touchUp(engine::Vec2(800, kLow));
    t::stepSeconds(5);
    EXPECT_EQ(spotlight(view), layer);
    EXPECT_FALSE(view->isCatching());
    EXPECT_EQ(view->row(), 0);
    EXPECT_TRUE(view->countdownLabel()->getString().empty());

    // The first drag on the spot steers, removes the spotlight and starts the countdown.
    t::touchDown(engine::Vec2(480, kLow));
    EXPECT_EQ(view->trackedTouch(), 0);
    EXPECT_EQ(spotlight(view), layer) << "a touch alone leaves it";
    t::touchMove(engine::Vec2(490, kLow));
    t::stepFrames(1);
    EXPECT_EQ(spotlight(view), nullptr);
    EXPECT_FALSE(TutorialManager::getInstance()->running);
    t::touchUp(engine::Vec2(490, kLow));
    EXPECT_EQ(view->countdownLabel()->getString(), "3s");
    t::stepSeconds(EgyptBonusView::kCountdownTime);
    EXPECT_TRUE(view->isCatching());
    EXPECT_EQ(view->row(), 1);
    // A later drag starts no second countdown.
    t::touchDown(engine::Vec2(480, kLow));
    t::touchMove(engine::Vec2(470, kLow));
    t::touchUp(engine::Vec2(470, kLow));
    t::stepFrames(1);
    EXPECT_FALSE(view->countdownLabel()->isVisible());
    EXPECT_EQ(view->countdownLabel()->getNumberOfRunningActions(), 0u);
}

TEST_F(ThreadedEgyptTutorialTest, ADoneStepOrMissingFilesStartTheCountdownAtOnce) {
    struct Case {
        const char* name;
        bool done;
        bool files;
    };
    for (const Case& c : {Case{"step done", true, true}, Case{"files missing", false, false}}) {
        SCOPED_TRACE(c.name);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        TutorialManager::getInstance()->done[TutorialManager::kEgyptStep] = c.done;
        if (c.files) addTutorialFiles();
        open({{0, 1, 2, 3}, {1}}, 100);
        EgyptBonusView* view = start();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(spotlight(view), nullptr);
        EXPECT_FALSE(TutorialManager::getInstance()->running);
        EXPECT_FALSE(loads(view, "tutorial_egypt_bonus.png"));
        t::stepSeconds(EgyptBonusView::kCountdownTime + 0.05);
        EXPECT_TRUE(view->isCatching());
        EXPECT_EQ(TutorialManager::getInstance()->isDone(TutorialManager::kEgyptStep), c.done) << "not shown";
        engine::Director::getInstance()->popToRootScene();
        t::stepFrames(2);
    }
}

}  // namespace
